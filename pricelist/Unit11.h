#pragma once

#include "screens.h"

#include <memory>

namespace Ui {
class TForm11;
}
class DataSource;
class Table;

// The price list: table "1" of "tavum.mdb" in an editable grid under the heading "Price",
// with a picture at its right and the way back to the main menu.
class TForm11 : public Form
{
    Q_OBJECT
public:
    explicit TForm11(QWidget *parent = nullptr);
    ~TForm11() override;

    // Opens the table while the screen is built at start-up; a failure reaches the error box
    // and the table stays closed for the run.
    void loaded() override;

    void btn1Click();

    DataSource *ds1;
    Table *tbl1;

private:
    std::unique_ptr<Ui::TForm11> ui;
};

extern TForm11 *Form11;
