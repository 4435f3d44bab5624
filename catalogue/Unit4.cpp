#include "Unit4.h"

#include "Unit5.h"
#include "catalogue.h"
#include "ui_Unit4.h"
#include "ui_Unit5.h"

TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm4>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);

    connect(ui->rb1, &RadioOption::turnedOn, this, guard(this, &TForm4::rb1Click));
    connect(ui->rb2, &RadioOption::turnedOn, this, guard(this, &TForm4::rb2Click));
    connect(ui->rb3, &RadioOption::turnedOn, this, guard(this, &TForm4::rb3Click));
    connect(ui->btn1, &QPushButton::clicked, this, guard(this, &TForm4::btn1Click));
}

TForm4::~TForm4() = default;

void TForm4::rb1Click()
{
    showScreen(Form5);
    setTabPage(Form5->ui->pgc1, Form5->ui->ts1);
}

void TForm4::rb2Click()
{
    showScreen(Form5);
    setTabPage(Form5->ui->pgc1, Form5->ui->ts3);
}

void TForm4::rb3Click()
{
    showScreen(Form5);
    setTabPage(Form5->ui->pgc1, Form5->ui->ts2);
}

void TForm4::btn1Click()
{
    showScreen(mainScreen());
    hideScreen(this);
}
