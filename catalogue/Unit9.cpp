#include "Unit9.h"

#include "ui_Unit9.h"

TForm9 *Form9 = nullptr;

TForm9::TForm9(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm9>())
{
    ui->setupUi(this);
    finishSetup();
}

TForm9::~TForm9() = default;
