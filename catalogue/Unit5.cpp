#include "Unit5.h"

#include "Unit10.h"
#include "Unit4.h"
#include "catalogue.h"
#include "ui_Unit10.h"
#include "ui_Unit5.h"

TForm5 *Form5 = nullptr;
qint32 ManicurePrice = 0;

TForm5::TForm5(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm5>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);

    connect(ui->rb1, &RadioOption::turnedOn, this, guard(this, &TForm5::rb1Click));
    connect(ui->rb2, &RadioOption::turnedOn, this, guard(this, &TForm5::rb2Click));
    connect(ui->rb3, &RadioOption::turnedOn, this, guard(this, &TForm5::rb3Click));
    connect(ui->rb4, &RadioOption::turnedOn, this, guard(this, &TForm5::rb4Click));
    connect(ui->rb5, &RadioOption::turnedOn, this, guard(this, &TForm5::rb5Click));
    connect(ui->rb6, &RadioOption::turnedOn, this, guard(this, &TForm5::rb6Click));
    connect(ui->rb7, &RadioOption::turnedOn, this, guard(this, &TForm5::rb7Click));
    connect(ui->rb8, &RadioOption::turnedOn, this, guard(this, &TForm5::rb8Click));
    connect(ui->rb9, &RadioOption::turnedOn, this, guard(this, &TForm5::rb9Click));
    connect(ui->rb10, &RadioOption::turnedOn, this, guard(this, &TForm5::rb10Click));
    connect(ui->rb11, &RadioOption::turnedOn, this, guard(this, &TForm5::rb11Click));
    connect(ui->rb12, &RadioOption::turnedOn, this, guard(this, &TForm5::rb12Click));
    connect(ui->btn1, &QPushButton::clicked, this, guard(this, &TForm5::btn1Click));
    connect(ui->btn2, &QPushButton::clicked, this, guard(this, &TForm5::btn2Click));
    connect(ui->btn3, &QPushButton::clicked, this, guard(this, &TForm5::btn3Click));
}

TForm5::~TForm5() = default;

// Price options: each handler runs when a click turns its option on.
void TForm5::rb1Click()
{
    ManicurePrice = optionPrice(ui->rb1);
}

void TForm5::rb2Click()
{
    ManicurePrice = optionPrice(ui->rb2);
}

void TForm5::rb3Click()
{
    ManicurePrice = optionPrice(ui->rb3);
}

void TForm5::rb4Click()
{
    ManicurePrice = optionPrice(ui->rb4);
}

void TForm5::rb5Click()
{
    ManicurePrice = optionPrice(ui->rb5);
}

void TForm5::rb6Click()
{
    ManicurePrice = optionPrice(ui->rb6);
}

void TForm5::rb7Click()
{
    ManicurePrice = optionPrice(ui->rb7);
}

void TForm5::rb8Click()
{
    ManicurePrice = optionPrice(ui->rb8);
}

void TForm5::rb9Click()
{
    ManicurePrice = optionPrice(ui->rb9);
}

void TForm5::rb10Click()
{
    ManicurePrice = optionPrice(ui->rb10);
}

void TForm5::rb11Click()
{
    ManicurePrice = optionPrice(ui->rb11);
}

void TForm5::rb12Click()
{
    ManicurePrice = optionPrice(ui->rb12);
}

// The three back buttons, one per tab page, do the same.
void TForm5::btn1Click()
{
    Form10->ui->edt2->setText(QString::number(ManicurePrice));
    showScreen(Form4);
    hideScreen(this);
}

void TForm5::btn2Click()
{
    btn1Click();
}

void TForm5::btn3Click()
{
    btn1Click();
}
