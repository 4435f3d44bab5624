#include "Unit6.h"

#include "Unit7.h"
#include "catalogue.h"
#include "ui_Unit6.h"
#include "ui_Unit7.h"

TForm6 *Form6 = nullptr;

TForm6::TForm6(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm6>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);

    connect(ui->rb1, &RadioOption::turnedOn, this, guard(this, &TForm6::rb1Click));
    connect(ui->rb2, &RadioOption::turnedOn, this, guard(this, &TForm6::rb2Click));
    connect(ui->rb3, &RadioOption::turnedOn, this, guard(this, &TForm6::rb3Click));
    connect(ui->btn1, &QPushButton::clicked, this, guard(this, &TForm6::btn1Click));
}

TForm6::~TForm6() = default;

void TForm6::rb1Click()
{
    showScreen(Form7);
    setTabPage(Form7->ui->pgc1, Form7->ui->ts1);
}

void TForm6::rb2Click()
{
    showScreen(Form7);
    setTabPage(Form7->ui->pgc1, Form7->ui->ts2);
}

void TForm6::rb3Click()
{
    showScreen(Form7);
    setTabPage(Form7->ui->pgc1, Form7->ui->ts3);
}

void TForm6::btn1Click()
{
    showScreen(mainScreen());
    hideScreen(this);
}
