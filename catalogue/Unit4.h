#pragma once

#include "screens.h"

#include <memory>

namespace Ui {
class TForm4;
}

// The manicure chooser: one option per kind opens the manicure screen on that kind's tab page.
class TForm4 : public Form
{
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);
    ~TForm4() override;

    void rb1Click();
    void rb2Click();
    void rb3Click();
    void btn1Click();

    std::unique_ptr<Ui::TForm4> ui;
};

extern TForm4 *Form4;
