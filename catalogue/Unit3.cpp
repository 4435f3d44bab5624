#include "Unit3.h"

#include "Unit10.h"
#include "Unit2.h"
#include "catalogue.h"
#include "ui_Unit10.h"
#include "ui_Unit3.h"

TForm3 *Form3 = nullptr;
qint32 HairPrice = 0;

TForm3::TForm3(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm3>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);
    // The page control has the keyboard focus when the screen is shown, so the arrow keys turn pages.
    ui->pgc1->setFocus();

    connect(ui->rb1, &RadioOption::turnedOn, this, guard(this, &TForm3::rb1Click));
    connect(ui->rb2, &RadioOption::turnedOn, this, guard(this, &TForm3::rb2Click));
    connect(ui->rb3, &RadioOption::turnedOn, this, guard(this, &TForm3::rb3Click));
    connect(ui->rb4, &RadioOption::turnedOn, this, guard(this, &TForm3::rb4Click));
    connect(ui->rb5, &RadioOption::turnedOn, this, guard(this, &TForm3::rb5Click));
    connect(ui->rb6, &RadioOption::turnedOn, this, guard(this, &TForm3::rb6Click));
    connect(ui->rb7, &RadioOption::turnedOn, this, guard(this, &TForm3::rb7Click));
    connect(ui->rb8, &RadioOption::turnedOn, this, guard(this, &TForm3::rb8Click));
    connect(ui->rb9, &RadioOption::turnedOn, this, guard(this, &TForm3::rb9Click));
    connect(ui->rb10, &RadioOption::turnedOn, this, guard(this, &TForm3::rb10Click));
    connect(ui->rb11, &RadioOption::turnedOn, this, guard(this, &TForm3::rb11Click));
    connect(ui->rb12, &RadioOption::turnedOn, this, guard(this, &TForm3::rb12Click));
    connect(ui->btn1, &QPushButton::clicked, this, guard(this, &TForm3::btn1Click));
    connect(ui->btn2, &QPushButton::clicked, this, guard(this, &TForm3::btn2Click));
    connect(ui->btn3, &QPushButton::clicked, this, guard(this, &TForm3::btn3Click));
}

TForm3::~TForm3() = default;

// Price options: each handler runs when a click turns its option on.
void TForm3::rb1Click()
{
    HairPrice = optionPrice(ui->rb1);
}

void TForm3::rb2Click()
{
    HairPrice = optionPrice(ui->rb2);
}

void TForm3::rb3Click()
{
    HairPrice = optionPrice(ui->rb3);
}

void TForm3::rb4Click()
{
    HairPrice = optionPrice(ui->rb4);
}

void TForm3::rb5Click()
{
    HairPrice = optionPrice(ui->rb5);
}

void TForm3::rb6Click()
{
    HairPrice = optionPrice(ui->rb6);
}

void TForm3::rb7Click()
{
    HairPrice = optionPrice(ui->rb7);
}

void TForm3::rb8Click()
{
    HairPrice = optionPrice(ui->rb8);
}

void TForm3::rb9Click()
{
    HairPrice = optionPrice(ui->rb9);
}

void TForm3::rb10Click()
{
    HairPrice = optionPrice(ui->rb10);
}

void TForm3::rb11Click()
{
    HairPrice = optionPrice(ui->rb11);
}

void TForm3::rb12Click()
{
    HairPrice = optionPrice(ui->rb12);
}

// The three back buttons, one per tab page, do the same.
void TForm3::btn1Click()
{
    Form10->ui->edt1->setText(QString::number(HairPrice));
    showScreen(Form2);
    hideScreen(this);
}

void TForm3::btn2Click()
{
    btn1Click();
}

void TForm3::btn3Click()
{
    btn1Click();
}
