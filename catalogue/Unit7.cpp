#include "Unit7.h"

#include "Unit10.h"
#include "Unit6.h"
#include "catalogue.h"
#include "ui_Unit10.h"
#include "ui_Unit7.h"

TForm7 *Form7 = nullptr;
qint32 MassagePrice = 0;

TForm7::TForm7(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm7>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);

    connect(ui->rb1, &RadioOption::turnedOn, this, guard(this, &TForm7::rb1Click));
    connect(ui->rb2, &RadioOption::turnedOn, this, guard(this, &TForm7::rb2Click));
    connect(ui->rb3, &RadioOption::turnedOn, this, guard(this, &TForm7::rb3Click));
    connect(ui->rb4, &RadioOption::turnedOn, this, guard(this, &TForm7::rb4Click));
    connect(ui->rb5, &RadioOption::turnedOn, this, guard(this, &TForm7::rb5Click));
    connect(ui->rb6, &RadioOption::turnedOn, this, guard(this, &TForm7::rb6Click));
    connect(ui->btn1, &QPushButton::clicked, this, guard(this, &TForm7::btn1Click));
    connect(ui->btn2, &QPushButton::clicked, this, guard(this, &TForm7::btn2Click));
    connect(ui->btn3, &QPushButton::clicked, this, guard(this, &TForm7::btn3Click));
}

TForm7::~TForm7() = default;

// Price options: each handler runs when a click turns its option on.
void TForm7::rb1Click()
{
    MassagePrice = optionPrice(ui->rb1);
}

void TForm7::rb2Click()
{
    MassagePrice = optionPrice(ui->rb2);
}

void TForm7::rb3Click()
{
    MassagePrice = optionPrice(ui->rb3);
}

void TForm7::rb4Click()
{
    MassagePrice = optionPrice(ui->rb4);
}

void TForm7::rb5Click()
{
    MassagePrice = optionPrice(ui->rb5);
}

void TForm7::rb6Click()
{
    MassagePrice = optionPrice(ui->rb6);
}

// The three back buttons, one per tab page, do the same.
void TForm7::btn1Click()
{
    Form10->ui->edt3->setText(QString::number(MassagePrice));
    showScreen(Form6);
    hideScreen(this);
}

void TForm7::btn2Click()
{
    btn1Click();
}

void TForm7::btn3Click()
{
    btn1Click();
}
