#include "Unit6.h"

#include "ui_Unit6.h"

TForm6 *Form6 = nullptr;

TForm6::TForm6(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm6>())
{
    ui->setupUi(this);
    finishSetup();
}

TForm6::~TForm6() = default;
