/*
 * Builds the massage chooser; its category picks the table entries that ChooserScreen uses to
 * connect the options.
 */
#include "Unit6.h"

#include "catalogue.h"
#include "ui_Unit6.h"

TForm6 *Form6 = nullptr;

TForm6::TForm6(QWidget *parent) : ChooserScreen(Category::Massage, parent), ui(std::make_unique<Ui::TForm6>())
{
    ui->setupUi(this);
    finishSetup();
    sizeLabelsToText(this);
    connectControls();
}

TForm6::~TForm6() = default;
