/*
 * Builds the cosmetology chooser; the widgets must exist before connectControls looks them up by
 * object name.
 */
#include "Unit8.h"

#include "catalogue.h"
#include "ui_Unit8.h"

TForm8 *Form8 = nullptr;

TForm8::TForm8(QWidget *parent) : ChooserScreen(Category::Cosmetology, parent), ui(std::make_unique<Ui::TForm8>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);
    connectControls();
}

TForm8::~TForm8() = default;
