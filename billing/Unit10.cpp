#include "Unit10.h"

#include "ui_Unit10.h"

TForm10 *Form10 = nullptr;

TForm10::TForm10(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm10>())
{
    ui->setupUi(this);
    finishSetup();
}

TForm10::~TForm10() = default;
