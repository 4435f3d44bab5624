/*
 * Builds the manicure detail screen and leads its three back buttons to the one way back in
 * DetailScreen.
 */
#include "Unit5.h"

#include "catalogue.h"
#include "ui_Unit5.h"

TForm5 *Form5 = nullptr;

TForm5::TForm5(QWidget *parent) : DetailScreen(Category::Manicure, parent), ui(std::make_unique<Ui::TForm5>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);

    connectPriceOptions();
    connect(ui->btn1, &QPushButton::clicked, this, guard(this, &TForm5::btn1Click));
    connect(ui->btn2, &QPushButton::clicked, this, guard(this, &TForm5::btn2Click));
    connect(ui->btn3, &QPushButton::clicked, this, guard(this, &TForm5::btn3Click));
}

// Defined here because destroying the unique_ptr needs the complete Ui::TForm5, which the header
// only declares.
TForm5::~TForm5() = default;

void TForm5::btn1Click()
{
    backToChooser();
}

void TForm5::btn2Click()
{
    btn1Click();
}

void TForm5::btn3Click()
{
    btn1Click();
}
