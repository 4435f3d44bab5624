#include "Unit8.h"

#include "Unit9.h"
#include "catalogue.h"
#include "ui_Unit8.h"
#include "ui_Unit9.h"

TForm8 *Form8 = nullptr;

TForm8::TForm8(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm8>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);

    connect(ui->rb1, &RadioOption::turnedOn, this, guard(this, &TForm8::rb1Click));
    connect(ui->rb2, &RadioOption::turnedOn, this, guard(this, &TForm8::rb2Click));
    connect(ui->rb3, &RadioOption::turnedOn, this, guard(this, &TForm8::rb3Click));
    connect(ui->btn1, &QPushButton::clicked, this, guard(this, &TForm8::btn1Click));
}

TForm8::~TForm8() = default;

void TForm8::rb1Click()
{
    showScreen(Form9);
    setTabPage(Form9->ui->pgc1, Form9->ui->ts1);
}

void TForm8::rb2Click()
{
    showScreen(Form9);
    setTabPage(Form9->ui->pgc1, Form9->ui->ts2);
}

void TForm8::rb3Click()
{
    showScreen(Form9);
    setTabPage(Form9->ui->pgc1, Form9->ui->ts3);
}

void TForm8::btn1Click()
{
    showScreen(mainScreen());
    hideScreen(this);
}
