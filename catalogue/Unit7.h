#pragma once

#include "detailscreen.h"

#include <memory>

namespace Ui {
class TForm7;
}

// The massage services, one tab page per kind. Checking a price option makes it the
// massage price; a back button carries that price to the bill and returns to the chooser.
class TForm7 : public DetailScreen
{
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);
    ~TForm7() override;

    // The three back buttons, one per tab page, do the same.
    void btn1Click();
    void btn2Click();
    void btn3Click();

private:
    std::unique_ptr<Ui::TForm7> ui;
};

extern TForm7 *Form7;
