/*
 * Builds the hairstyle chooser from its form definition; ChooserScreen handles the clicks on its
 * options and menu button.
 */
#include "Unit2.h"

#include "catalogue.h"
#include "ui_Unit2.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent) : ChooserScreen(Category::Hairstyles, parent), ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);
    connectControls();
}

TForm2::~TForm2() = default;
