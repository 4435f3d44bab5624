#include "Unit7.h"

#include "ui_Unit7.h"

TForm7 *Form7 = nullptr;

TForm7::TForm7(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm7>())
{
    ui->setupUi(this);
    finishSetup();
}

TForm7::~TForm7() = default;
