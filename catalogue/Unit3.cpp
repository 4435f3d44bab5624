#include "Unit3.h"

#include "catalogue.h"
#include "ui_Unit3.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent) : DetailScreen(Category::Hairstyles, parent), ui(std::make_unique<Ui::TForm3>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);
    // The page control has the keyboard focus when the screen is shown, so the arrow keys turn pages.
    ui->pgc1->setFocus();

    connectPriceOptions();
    connect(ui->btn1, &QPushButton::clicked, this, guard(this, &TForm3::btn1Click));
    connect(ui->btn2, &QPushButton::clicked, this, guard(this, &TForm3::btn2Click));
    connect(ui->btn3, &QPushButton::clicked, this, guard(this, &TForm3::btn3Click));
}

TForm3::~TForm3() = default;

void TForm3::btn1Click()
{
    backToChooser();
}

void TForm3::btn2Click()
{
    btn1Click();
}

void TForm3::btn3Click()
{
    btn1Click();
}
