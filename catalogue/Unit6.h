#pragma once

#include "screens.h"

#include <memory>

namespace Ui {
class TForm6;
}

// The massage chooser: one option per kind opens the massage screen on that kind's tab page.
class TForm6 : public Form
{
    Q_OBJECT
public:
    explicit TForm6(QWidget *parent = nullptr);
    ~TForm6() override;

    void rb1Click();
    void rb2Click();
    void rb3Click();
    void btn1Click();

    std::unique_ptr<Ui::TForm6> ui;
};

extern TForm6 *Form6;
