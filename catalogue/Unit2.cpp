#include "Unit2.h"

#include "Unit3.h"
#include "catalogue.h"
#include "ui_Unit2.h"
#include "ui_Unit3.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);

    connect(ui->rb1, &RadioOption::turnedOn, this, guard(this, &TForm2::rb1Click));
    connect(ui->rb2, &RadioOption::turnedOn, this, guard(this, &TForm2::rb2Click));
    connect(ui->rb3, &RadioOption::turnedOn, this, guard(this, &TForm2::rb3Click));
    connect(ui->btn1, &QPushButton::clicked, this, guard(this, &TForm2::btn1Click));
}

TForm2::~TForm2() = default;

void TForm2::rb1Click()
{
    showScreen(Form3);
    setTabPage(Form3->ui->pgc1, Form3->ui->ts1);
}

void TForm2::rb2Click()
{
    showScreen(Form3);
    setTabPage(Form3->ui->pgc1, Form3->ui->ts2);
}

void TForm2::rb3Click()
{
    showScreen(Form3);
    setTabPage(Form3->ui->pgc1, Form3->ui->ts3);
}

void TForm2::btn1Click()
{
    showScreen(mainScreen());
    hideScreen(this);
}
