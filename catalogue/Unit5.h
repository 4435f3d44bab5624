#pragma once

#include "detailscreen.h"

#include <QtGlobal>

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

    std::unique_ptr<Ui::TForm5> ui;
};

extern TForm5 *Form5;

// The price of the manicure option checked last, in tenge; 0 until one is checked.
extern qint32 ManicurePrice;
