#include "Unit10.h"

#include "Unit12.h"
#include "receipt.h"
#include "strtoint.h"
#include "ui_Unit10.h"
#include "widgets.h"

TForm10 *Form10 = nullptr;

TForm10::TForm10(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm10>())
{
    ui->setupUi(this);
    finishSetup();
    for (QLineEdit *field : {ui->edt1, ui->edt2, ui->edt3, ui->edt4, ui->edt5})
        setColour(field, QPalette::Base, clBtnFace());
    connect(ui->btn2, &QPushButton::clicked, this, guard(this, &TForm10::btn2Click));
    connect(ui->btn3, &SpeedButton::clicked, this, guard(this, &TForm10::btn3Click));
    connect(ui->Image1, &ClickableImage::clicked, this, guard(this, &TForm10::Image1Click));
}

TForm10::~TForm10() = default;

void TForm10::FormCreate()
{
    picture.load(QStringLiteral("1.gif"));
    picture.show(ui->img1, ui->img1->size());
}

QLineEdit *TForm10::amountField(Category category) const
{
    return findChild<QLineEdit *>(QLatin1String(categoryInfo(category).billField));
}

void TForm10::setAmount(Category category, qint32 value)
{
    amountField(category)->setText(QString::number(value));
}

void TForm10::btn2Click()
{
    // The fields in their order, each converted as it is read, so the first that fails is
    // the one reported; added in 64 bits, where the four 32-bit amounts always have an
    // exact sum.
    qint64 total = 0;
    for (const CategoryInfo &info : categories())
        total += StrToInt(amountField(info.category)->text());
    ui->edt5->setText(QString::number(total));
}

void TForm10::btn3Click()
{
    const QStringList lines = receiptLines(checkedPriceOptions(), ui->edt5->text());
    Form12->setReceipt(lines);
    showScreen(Form12);
    hideScreen(this);
}

void TForm10::Image1Click()
{
    showScreen(mainScreen());
    hideScreen(this);
}
