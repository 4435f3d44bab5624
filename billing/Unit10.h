#pragma once

#include "gifimage.h"
#include "screens.h"

#include <memory>

namespace Ui {
class TForm10;
}

// The bill screen: the four category amounts, their total, and the way to the receipt.
class TForm10 : public Form
{
    Q_OBJECT
public:
    explicit TForm10(QWidget *parent = nullptr);
    ~TForm10() override;

    void FormCreate() override;

    std::unique_ptr<Ui::TForm10> ui;
    // The picture of img1, from "1.gif".
    GifPicture picture;

private:
    void btn2Click();
    void btn3Click();
    void Image1Click();
};

extern TForm10 *Form10;
