/*
 * Builds the massage detail screen; DetailScreen keeps the price, and the three back buttons share
 * one handler.
 */
#include "Unit7.h"

#include "catalogue.h"
#include "ui_Unit7.h"

TForm7 *Form7 = nullptr;

TForm7::TForm7(QWidget *parent) : DetailScreen(Category::Massage, parent), ui(std::make_unique<Ui::TForm7>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);

    // Looks the options up among the screen's children, so it finds none before setupUi has made
    // them.
    connectPriceOptions();
    connect(ui->btn1, &QPushButton::clicked, this, guard(this, &TForm7::btn1Click));
    connect(ui->btn2, &QPushButton::clicked, this, guard(this, &TForm7::btn2Click));
    connect(ui->btn3, &QPushButton::clicked, this, guard(this, &TForm7::btn3Click));
}

TForm7::~TForm7() = default;

void TForm7::btn1Click()
{
    backToChooser();
}

void TForm7::btn2Click()
{
    btn1Click();
}

void TForm7::btn3Click()
{
    btn1Click();
}
