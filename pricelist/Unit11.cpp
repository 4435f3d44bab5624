#include "Unit11.h"

#include "ui_Unit11.h"

TForm11 *Form11 = nullptr;

TForm11::TForm11(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm11>())
{
    ui->setupUi(this);
    finishSetup();
}

TForm11::~TForm11() = default;
