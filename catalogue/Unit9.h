#pragma once

#include "detailscreen.h"

#include <memory>

namespace Ui {
class TForm9;
}

// The cosmetology services, one tab page per kind. Checking a price option makes it the
// cosmetology price; a back button carries that price to the bill and returns to the chooser.
class TForm9 : public DetailScreen
{
    Q_OBJECT
public:
    explicit TForm9(QWidget *parent = nullptr);
    ~TForm9() override;

    // The three back buttons, one per tab page, do the same.
    void btn1Click();
    void btn2Click();
    void btn3Click();

private:
    std::unique_ptr<Ui::TForm9> ui;
};

extern TForm9 *Form9;
