/*
 * Builds the cosmetology detail screen, whose price options and way back are handled by
 * DetailScreen.
 */
#include "Unit9.h"

#include "catalogue.h"
#include "ui_Unit9.h"

TForm9 *Form9 = nullptr;

TForm9::TForm9(QWidget *parent) : DetailScreen(Category::Cosmetology, parent), ui(std::make_unique<Ui::TForm9>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);

    connectPriceOptions();
    connect(ui->btn1, &QPushButton::clicked, this, guard(this, &TForm9::btn1Click));
    connect(ui->btn2, &QPushButton::clicked, this, guard(this, &TForm9::btn2Click));
    connect(ui->btn3, &QPushButton::clicked, this, guard(this, &TForm9::btn3Click));
}

TForm9::~TForm9() = default;

void TForm9::btn1Click()
{
    backToChooser();
}

void TForm9::btn2Click()
{
    // Goes through btn1Click, so a change to the first button's way back holds for all three.
    btn1Click();
}

void TForm9::btn3Click()
{
    btn1Click();
}
