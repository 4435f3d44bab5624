#pragma once

#include "screens.h"

#include <QStringList>

#include <memory>

class QTextEdit;

namespace Ui {
class TForm12;
}

// The receipt screen: the receipt in an editable text box, a print button and a way back
// to the main menu.
class TForm12 : public Form
{
    Q_OBJECT
public:
    explicit TForm12(QWidget *parent = nullptr);
    ~TForm12() override;

    // The receipt's text box holds these lines, each ended by a line break, in place of
    // what it held.
    void setReceipt(const QStringList &lines);

    void btn1Click();
    void btn2Click();

private:
    std::unique_ptr<Ui::TForm12> ui;
};

extern TForm12 *Form12;

// The lines of a text box as it displays them: every row is a line, a wrapped paragraph
// giving several; the empty paragraph after a final line break is no line.
QStringList displayedLines(QTextEdit *box);
