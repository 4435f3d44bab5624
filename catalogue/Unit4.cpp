/*
 * Builds the manicure chooser from its form definition, then lets ChooserScreen find and connect
 * the controls by name.
 */
#include "Unit4.h"

#include "catalogue.h"
#include "ui_Unit4.h"

TForm4 *Form4 = nullptr;

TForm4::TForm4(QWidget *parent) : ChooserScreen(Category::Manicure, parent), ui(std::make_unique<Ui::TForm4>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);
    connectControls();
}

TForm4::~TForm4() = default;
