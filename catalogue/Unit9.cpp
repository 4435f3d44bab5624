#include "Unit9.h"

#include "Unit10.h"
#include "Unit8.h"
#include "catalogue.h"
#include "ui_Unit10.h"
#include "ui_Unit9.h"

TForm9 *Form9 = nullptr;
qint32 CosmetologyPrice = 0;

TForm9::TForm9(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm9>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);

    connect(ui->rb1, &RadioOption::turnedOn, this, guard(this, &TForm9::rb1Click));
    connect(ui->rb2, &RadioOption::turnedOn, this, guard(this, &TForm9::rb2Click));
    connect(ui->rb3, &RadioOption::turnedOn, this, guard(this, &TForm9::rb3Click));
    connect(ui->rb4, &RadioOption::turnedOn, this, guard(this, &TForm9::rb4Click));
    connect(ui->rb5, &RadioOption::turnedOn, this, guard(this, &TForm9::rb5Click));
    connect(ui->rb6, &RadioOption::turnedOn, this, guard(this, &TForm9::rb6Click));
    connect(ui->rb7, &RadioOption::turnedOn, this, guard(this, &TForm9::rb7Click));
    connect(ui->rb8, &RadioOption::turnedOn, this, guard(this, &TForm9::rb8Click));
    connect(ui->rb9, &RadioOption::turnedOn, this, guard(this, &TForm9::rb9Click));
    connect(ui->btn1, &QPushButton::clicked, this, guard(this, &TForm9::btn1Click));
    connect(ui->btn2, &QPushButton::clicked, this, guard(this, &TForm9::btn2Click));
    connect(ui->btn3, &QPushButton::clicked, this, guard(this, &TForm9::btn3Click));
}

TForm9::~TForm9() = default;

// Price options: each handler runs when a click turns its option on.
void TForm9::rb1Click()
{
    CosmetologyPrice = optionPrice(ui->rb1);
}

void TForm9::rb2Click()
{
    CosmetologyPrice = optionPrice(ui->rb2);
}

void TForm9::rb3Click()
{
    CosmetologyPrice = optionPrice(ui->rb3);
}

void TForm9::rb4Click()
{
    CosmetologyPrice = optionPrice(ui->rb4);
}

void TForm9::rb5Click()
{
    CosmetologyPrice = optionPrice(ui->rb5);
}

void TForm9::rb6Click()
{
    CosmetologyPrice = optionPrice(ui->rb6);
}

void TForm9::rb7Click()
{
    CosmetologyPrice = optionPrice(ui->rb7);
}

void TForm9::rb8Click()
{
    CosmetologyPrice = optionPrice(ui->rb8);
}

void TForm9::rb9Click()
{
    CosmetologyPrice = optionPrice(ui->rb9);
}

// The three back buttons, one per tab page, do the same.
void TForm9::btn1Click()
{
    Form10->ui->edt4->setText(QString::number(CosmetologyPrice));
    showScreen(Form8);
    hideScreen(this);
}

void TForm9::btn2Click()
{
    btn1Click();
}

void TForm9::btn3Click()
{
    btn1Click();
}
