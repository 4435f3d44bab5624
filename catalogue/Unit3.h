#pragma once

#include "screens.h"

#include <QtGlobal>

#include <memory>

namespace Ui {
class TForm3;
}

// The hairstyle services, one tab page per kind. Checking a price option makes it the
// hairstyle price; a back button carries that price to the bill and returns to the chooser.
class TForm3 : public Form
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);
    ~TForm3() override;

    std::unique_ptr<Ui::TForm3> ui;

private:
    void rb1Click();
    void rb2Click();
    void rb3Click();
    void rb4Click();
    void rb5Click();
    void rb6Click();
    void rb7Click();
    void rb8Click();
    void rb9Click();
    void rb10Click();
    void rb11Click();
    void rb12Click();
    void btn1Click();
    void btn2Click();
    void btn3Click();
};

extern TForm3 *Form3;

// The price of the hairstyle option checked last, in tenge; 0 until one is checked.
extern qint32 HairPrice;
