#pragma once

#include "screens.h"

#include <memory>

namespace Ui {
class TForm2;
}

// The hairstyle chooser: one option per kind opens the hairstyle screen on that kind's tab page.
class TForm2 : public Form
{
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    void rb1Click();
    void rb2Click();
    void rb3Click();
    void btn1Click();

    std::unique_ptr<Ui::TForm2> ui;
};

extern TForm2 *Form2;
