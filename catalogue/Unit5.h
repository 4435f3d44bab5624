#pragma once

#include "detailscreen.h"

#include <memory>

namespace Ui {
class TForm5;
}

// The manicure services, one tab page per kind. Checking a price option makes it the
// manicure price; a back button carries that price to the bill and returns to the chooser.
class TForm5 : public DetailScreen
{
    Q_OBJECT
public:
    explicit TForm5(QWidget *parent = nullptr);
    ~TForm5() override;

    // The three back buttons, one per tab page, do the same.
    void btn1Click();
    void btn2Click();
    void btn3Click();

private:
    std::unique_ptr<Ui::TForm5> ui;
};

extern TForm5 *Form5;
