/*
 * Builds the price list screen as a chain: the table reads through the configured engine, the data
 * source hands it on, and the grid shows its named columns. The constructor only links these
 * parts. The opening starts in loaded(), and its failure comes back through openFailed.
 */
#include "Unit11.h"

#include "datasource.h"
#include "errors.h"
#include "table.h"
#include "tableengine.h"
#include "ui_Unit11.h"

TForm11 *Form11 = nullptr;

namespace {

QFont pixelFont(const QString &family, int pixels, bool bold)
{
    QFont font(family);
    // Pixels, not points, keep the text's height the same whatever the screen's DPI.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

TForm11::TForm11(QWidget *parent) : Form(parent), ui(std::make_unique<Ui::TForm11>())
{
    ui->setupUi(this);
    finishSetup();

    ds1 = new DataSource(this);
    ds1->setObjectName(QStringLiteral("ds1"));
    tbl1 = new Table(this);
    tbl1->setObjectName(QStringLiteral("tbl1"));
    // The file "tavum.mdb", or the server that the settings file kiosk.ini names.
    tbl1->setEngine(priceListEngine());
    tbl1->setTableName(QStringLiteral("1"));
    ds1->setDataSet(tbl1);

    DBGrid *grid = ui->dbgrd1;
    grid->setLook({pixelFont(QStringLiteral("Times New Roman"), 19, true), QColor(0, 0, 255), QColor(255, 255, 255),
                   pixelFont(QStringLiteral("Tahoma"), 19, true), palette().color(QPalette::WindowText),
                   QColor(239, 37, 83)});
    // Widths leave out the grid line: 52 gives a section of 53 pixels while the grid lines show.
    grid->addColumn(QStringLiteral("Код"), 52);
    grid->addColumn(QStringLiteral("Услуга"), 103);
    grid->addColumn(QStringLiteral("Название"), 133);
    grid->addColumn(QStringLiteral("Вид"), 169);
    grid->addColumn(QStringLiteral("Время(мин)"), 129);
    grid->addColumn(QStringLiteral("Цена(тг)"), 100);
    // Takes the table from ds1 and connects to its signals here, so ds1 must already hold it.
    grid->setDataSource(ds1);
    grid->setFocus();

    connect(ui->btn1, &QAbstractButton::clicked, this, guard(this, &TForm11::btn1Click));
    connect(tbl1, &Table::openFailed, this, guard(this, &TForm11::tableOpenFailed));
}

TForm11::~TForm11() = default;

void TForm11::loaded()
{
    tbl1->open();
}

void TForm11::tableOpenFailed(const QString &message)
{
    // Without a handler, the exception goes to the guard() this slot is connected through.
    if (m_openFailure)
        m_openFailure(message);
    else
        throw EDatabaseError(message);
}

QList<QWidget *> TForm11::rehearsedControls() const
{
    return {ui->dbgrd1, ui->lbl1};
}

void TForm11::btn1Click()
{
    showScreen(mainScreen());
    hideScreen(this);
}
