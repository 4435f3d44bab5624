#pragma once

#include "category.h"
#include "gifpicture.h"
#include "screens.h"

#include <QtGlobal>

#include <memory>

class QLineEdit;

namespace Ui {
class TForm10;
}

// The bill screen: the four category amounts, their total, and the way to the receipt.
class TForm10 : public Form, public AmountReceiver
{
    Q_OBJECT
public:
    explicit TForm10(QWidget *parent = nullptr);
    ~TForm10() override;

    void FormCreate() override;

    // A category's amount, as a detail screen's back button hands it over: the category's
    // field (its table's bill field: edt1 hairstyles, edt2 manicure, edt3 massage, edt4
    // cosmetology) shows it.
    void setAmount(Category category, qint32 value) override;

    void btn2Click();
    void btn3Click();
    void Image1Click();

    // The picture of img1, from "1.gif".
    GifPicture picture;

private:
    // The category's amount field.
    QLineEdit *amountField(Category category) const;

    std::unique_ptr<Ui::TForm10> ui;
};

extern TForm10 *Form10;
