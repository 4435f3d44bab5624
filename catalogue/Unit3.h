#pragma once

#include "detailscreen.h"

#include <memory>

namespace Ui {
class TForm3;
}

// The hairstyle services, one tab page per kind. Checking a price option makes it the
// hairstyle price; a back button carries that price to the bill and returns to the chooser.
class TForm3 : public DetailScreen
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    // The three back buttons, one per tab page, do the same.
    void btn1Click();
    void btn2Click();
    void btn3Click();

private:
    std::unique_ptr<Ui::TForm3> ui;
};

extern TForm3 *Form3;
