// The price list: table "1" of tavum.mdb in the grid, worked with real keys and clicks,
// and the file read back with the sqlite3 tool.
#include "testutil.h"

#include "Unit1.h"
#include "Unit11.h"
#include "datasource.h"
#include "dbgrid.h"
#include "errors.h"
#include "table.h"
#include "ui_Unit11.h"
#include "widgets.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>

#include <linux/capability.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>

namespace {

const QString kCode = QStringLiteral("Код");
const QString kPrice = QStringLiteral("Цена(тг)");
// The titles as the program itself knows them. They are what the grid shows when no table could be
// opened, and what it shows for a column the table lacks.
const QStringList kColumns = {QStringLiteral("Код"),       QStringLiteral("Услуга"),     QStringLiteral("Название"),
                              QStringLiteral("Вид"),       QStringLiteral("Время(мин)"), QStringLiteral("Цена(тг)")};
// Widths without the grid line: a section of the header measures one pixel more, so the first is
// 53 and the second 104.
const QList<int> kWidths = {52, 103, 133, 169, 129, 100};
// Logical column numbers, which index kColumns and kWidths, so the three must keep the same order.
// They do not change when a column is dragged elsewhere; only its visual index does.
enum Column { CodeColumn, ServiceColumn, NameColumn, KindColumn, MinutesColumn, PriceColumn };

// Runs the sqlite3 tool on the working directory's tavum.mdb.
QString sqlite(const QString &sql, const QString &file = QStringLiteral("tavum.mdb"))
{
    // A separate process reads the file, so it sees what the kiosk has committed and not what is
    // still pending in the grid. A failing statement merely logs a warning and gives an empty
    // string, which then fails the caller's comparison.
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file, sql});
    tool.waitForFinished(30000);
    const QString err = QString::fromUtf8(tool.readAllStandardError()).trimmed();
    if (!err.isEmpty())
        qWarning("sqlite3: %s", qPrintable(err));
    // The tool writes one row per line with "|" between the values and nothing for NULL. Trimming
    // drops the last line end, so a single value can be compared directly.
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// Replaces tavum.mdb with a database built from the given SQL.
void makeDatabase(const QString &sql)
{
    // sqlite3 would open an existing file and add to it, so the old one has to go first.
    QFile::remove(QStringLiteral("tavum.mdb"));
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {QStringLiteral("tavum.mdb")});
    tool.waitForStarted();
    tool.write(sql.toUtf8());
    // The end of input is what makes the tool finish. Without it the tool would wait for more SQL
    // until the time limit.
    tool.closeWriteChannel();
    tool.waitForFinished(30000);
    // A failure here marks the test as failed but returns from this helper only; the calling test
    // runs on.
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
}

QByteArray fileHash(const QString &name)
{
    // A missing file gives an empty hash, so a comparison of before and after also holds when the
    // file was absent both times.
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Takes the value of "Код", not a grid row. In the seed the code is one more than the row: row 1
// holds code 2, row 12 holds code 13.
QString priceInFile(int code)
{
    return sqlite(QStringLiteral("SELECT \"Цена(тг)\" FROM \"1\" WHERE \"Код\" = %1").arg(code));
}

// The seed's rows as "a|b|c|..." lines, in the table's order.
QStringList seedRows()
{
    return sqlite(QStringLiteral("SELECT * FROM \"1\"")).split(QLatin1Char('\n'));
}

// Turns one of the test's own capabilities on or off for the main thread, where the
// kiosk opens its files.
bool setCapability(int capability, bool on)
{
    // Process number 0 means the calling thread. Version 3 of the interface keeps the capabilities
    // in two 32-bit words, hence the array of two.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    // capset replaces the whole sets, so the present ones are read first and a single bit is
    // changed in them.
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    // Capability 1 is bit 1 of word 0, a mask of 2; capability 33 would be the same bit of word 1.
    // Only the effective set changes. The permitted set keeps the capability, and that is why it
    // can be switched on again later.
    const unsigned bit = 1u << (capability % 32);
    if (on)
        data[capability / 32].effective |= bit;
    else
        data[capability / 32].effective &= ~bit;
    return syscall(SYS_capset, &header, data) == 0;
}

} // namespace

// A test fills a WorkDir, opens the price list, drives it with key(), type() and clickCell(), and
// then compares two views: cell() for what the grid shows and sqlite() for what the file holds.
// The state shared by the slots is the folder in m_dir and the global forms, and cleanup() clears
// up after each data row.
class TestPriceList : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void looksAsDesigned();
    void editedPriceIsInTheFileAtOnceAndAfterRestart_data();
    void editedPriceIsInTheFileAtOnceAndAfterRestart();
    void cellEditorOpens_data();
    void cellEditorOpens();
    void charactersTheColumnRefusesBeep_data();
    void charactersTheColumnRefusesBeep();
    void navigationKeys_data();
    void navigationKeys();
    void tabSkipsWhatCannotBeEditedAndAppends();
    void startupFailures_data();
    void startupFailures();
    void columnsMatchedByName_data();
    void columnsMatchedByName();
    void emptyTableThenANewRow_data();
    void emptyTableThenANewRow();
    void insertBeforeAndUntouchedNewRowsDropped();
    void escapeOnceThenTwice_data();
    void escapeOnceThenTwice();
    void ctrlDeleteAsks_data();
    void ctrlDeleteAsks();
    void changePendingAcrossBackButton();
    void refusedWriteKeepsTheRowInEditing_data();
    void refusedWriteKeepsTheRowInEditing();
    void readOnlyFileBrowsesOnly();
    void columnLayoutKeptUntilTheProgramEnds();

private:
    // Start-up, then "Прайс" on the main menu: the price list on view and active.
    DBGrid *openPriceList();
    void restart();
    // Goes through Form11 at each call, so it follows a restart. A grid pointer taken before
    // restart() must not be used after it.
    DBGrid *grid() const { return Form11->ui->dbgrd1; }
    QWidget *keyTarget() const;
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void type(const QString &text);
    void clickCell(int row, int column);
    QString cell(int row, int column) const;
    void goToCell(int row, int column);

    // A member and not a local of the test, so the folder outlives the test's body and goes only
    // after cleanup() has stopped the kiosk that works in it.
    std::unique_ptr<WorkDir> m_dir;
};

void TestPriceList::cleanup()
{
    // The kiosk goes first because it has the database open; the folder goes last.
    stopKiosk();
    // Given back here and not at the end of readOnlyFileBrowsesOnly, so that a failed check there
    // cannot leave the following tests without it.
    setCapability(CAP_DAC_OVERRIDE, true);
    m_dir.reset();
}

DBGrid *TestPriceList::openPriceList()
{
    // Dialogs can come up already during start-up, so a test that expects or forbids them creates
    // its DialogAnswerer before calling this.
    startKiosk();
    if (!Form1 || !Form11)
        return nullptr;
    // Both forms have a button called btn1: the main menu's opens the price list, the price list's
    // returns to the menu.
    QTest::mouseClick(Form1->findChild<SpeedButton *>(QStringLiteral("btn1")), Qt::LeftButton);
    // Only a warning: the tests send their keys straight to the focus widget, so they can go on
    // without an active window.
    if (!QTest::qWaitForWindowActive(Form11))
        qWarning("the price list did not become active");
    return grid();
}

void TestPriceList::restart()
{
    // The working folder stays, so the second run reads the file just as the first one left it.
    stopKiosk();
    openPriceList();
}

QWidget *TestPriceList::keyTarget() const
{
    // The keyboard reaches the screen's focus widget.
    QWidget *focus = Form11->focusWidget();
    // An open cell editor is the focus widget and gets the key. With no focus widget the grid
    // itself takes it. This answer holds even while the window is not the active one.
    return focus ? focus : grid();
}

void TestPriceList::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(keyTarget(), key, modifiers);
}

// The target is looked up anew for each character, because the first one may move the focus into
// the editor. Qt's key codes for Latin letters are those of the capitals, so "a" is sent as Key_A
// with the text "a". For other letters the character's own code serves, and the text carries what
// was typed.
void TestPriceList::type(const QString &text)
{
    // One key at a time to whatever has the focus, as a keyboard does: the first character
    // opens the cell editor, which takes the rest.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, keyTarget(), Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
}

void TestPriceList::clickCell(int row, int column)
{
    const QModelIndex index = grid()->model()->index(row, column);
    // Scrolling comes before the rectangle is taken: a row out of view has no point in the
    // viewport to click on, and scrolling moves the rectangles.
    grid()->scrollTo(index);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, grid()->visualRect(index).center());
}

QString TestPriceList::cell(int row, int column) const
{
    return grid()->model()->index(row, column).data().toString();
}

// Meant for moving to another cell: a click on the cell that is already current opens the editor
// instead, as cellEditorOpens shows. The comparisons return from this helper only, so the test
// goes on after a failure.
void TestPriceList::goToCell(int row, int column)
{
    clickCell(row, column);
    QCOMPARE(grid()->currentRowIndex(), row);
    QCOMPARE(grid()->selectedColumn(), column);
}

// ---- the screen ------------------------------------------------------------------------------

void TestPriceList::looksAsDesigned()
{
    m_dir = std::make_unique<WorkDir>();
    DialogAnswerer answerer;
    DBGrid *g = openPriceList();
    QVERIFY(g);
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
    QVERIFY(Form11->isVisible());
    QVERIFY(!Form1->isVisible());
    QCOMPARE(Form11->windowTitle(), QStringLiteral("Form11"));
    QCOMPARE(Form11->size(), QSize(1091 - 16, 635 - 39));
    QCOMPARE(Form11->palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(Form11->autoFillBackground());

    // The controls, painted in creation order: the picture, the button, the label, the grid on top.
    const QStringList order = {QStringLiteral("img1"), QStringLiteral("btn1"), QStringLiteral("lbl1"), QStringLiteral("dbgrd1")};
    QStringList children;
    // Qt keeps children in creation order and paints later ones over earlier ones, so the order of
    // this list is the stacking order. Children with other names are passed over.
    for (QObject *child : Form11->children()) {
        if (order.contains(child->objectName()))
            children << child->objectName();
    }
    QCOMPARE(children, order);
    QCOMPARE(Form11->ui->img1->geometry(), QRect(704, 0, 345, 585));
    QCOMPARE(Form11->ui->btn1->geometry(), QRect(120, 552, 145, 41));
    QCOMPARE(Form11->ui->btn1->text(), QStringLiteral("<<<<<"));
    QVERIFY(!Form11->ui->btn1->isFlat());
    QVERIFY(Form11->ui->btn1->glyph().isNull());
    QCOMPARE(Form11->ui->btn1->font().pixelSize(), 11);
    QCOMPARE(Form11->ui->lbl1->geometry(), QRect(304, 24, 138, 73));
    QCOMPARE(Form11->ui->lbl1->text(), QStringLiteral("Price"));
    QCOMPARE(Form11->ui->lbl1->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(Form11->ui->lbl1->font().pixelSize(), 64);
    QVERIFY(Form11->ui->lbl1->font().italic());
    QCOMPARE(g->geometry(), QRect(16, 104, 729, 433));
    // The chain that feeds the screen: the table is the data set of the data source, and the data
    // source is what the grid reads.
    QCOMPARE(Form11->findChild<DataSource *>(QStringLiteral("ds1")), Form11->ds1);
    QCOMPARE(Form11->findChild<Table *>(QStringLiteral("tbl1")), Form11->tbl1);
    QCOMPARE(Form11->ds1->dataSet(), Form11->tbl1);
    QCOMPARE(g->dataSource(), Form11->ds1);
    QVERIFY(Form11->ds1->autoEdit());

    // Only the grid takes the keyboard focus, and it has it.
    QCOMPARE(Form11->ui->btn1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(Form11->ui->img1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(Form11->ui->lbl1->focusPolicy(), Qt::NoFocus);
    // Focus arrives through the event loop, so the check is repeated until it holds or the time
    // runs out.
    QTRY_VERIFY(g->hasFocus());

    // Six fixed columns with their widths and the table's titles; fonts and colours.
    QCOMPARE(g->columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(g->columnTitle(c), kColumns[c]);
        QCOMPARE(g->horizontalHeader()->sectionSize(c), kWidths[c] + 1); // and the grid line
    }
    QCOMPARE(g->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(g->font().pixelSize(), 19);
    // The row height follows the grid's own font and not the cell font. A font 23 pixels high
    // gives 23 + 4 + 1 = 28.
    QCOMPARE(g->rowPitch(), QFontMetrics(g->font()).height() + 4 + 1);
    QCOMPARE(g->rowHeight(0), g->rowPitch());
    QCOMPARE(g->cellFont().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(g->cellFont().pixelSize(), 19);
    QVERIFY(g->cellFont().bold());
    QCOMPARE(g->cellTextColor(), QColor(0, 0, 255));
    QCOMPARE(g->cellColor(), QColor(255, 255, 255));
    QCOMPARE(g->titleFont().family(), QStringLiteral("Tahoma"));
    QCOMPARE(g->titleFont().pixelSize(), 19);
    QVERIFY(g->titleFont().bold());
    QCOMPARE(g->titleColor(), QColor(239, 37, 83));
    QCOMPARE(g->horizontalHeader()->height(), QFontMetrics(g->titleFont()).height() + 4 + 1);
    QCOMPARE(g->verticalHeader()->width(), 12);

    // All 39 rows, as the file holds them, the first one current.
    const QStringList rows = seedRows();
    QCOMPARE(rows.size(), 39);
    QCOMPARE(g->model()->rowCount(), 39);
    // The first, a middle and the last row stand for the rest. The joined cells have the form of a
    // line from sqlite3, so they compare directly with the file.
    for (int r : {0, 20, 38}) {
        QStringList shown;
        for (int c = 0; c < 6; ++c)
            shown << cell(r, c);
        QCOMPARE(shown.join(QLatin1Char('|')), rows[r]);
    }
    QCOMPARE(g->currentRowIndex(), 0);
    QCOMPARE(g->markOf(0), DBGrid::Mark::Current);
    QCOMPARE(g->markOf(1), DBGrid::Mark::None);

    // What a person sees: the grid's cells against a picture of an empty cell's colours.
    const QImage shot = Form11->grab().toImage();
    // The header's corner is turned into the form's coordinates, because the picture is of the
    // whole form. The point lies 20 pixels right of that corner and 5 below it, where the title's
    // background must show.
    const QPoint titleInside = g->mapTo(Form11, g->horizontalHeader()->geometry().topLeft()) + QPoint(20, 5);
    QCOMPARE(shot.pixelColor(titleInside), QColor(239, 37, 83));
    saveScreenshot(Form11, QStringLiteral("pricelist"));

    type(QStringLiteral("1"));
    clickCell(3, NameColumn);
    type(QStringLiteral("Ч"));
    QCOMPARE(g->markOf(3), DBGrid::Mark::Editing);
    saveScreenshot(Form11, QStringLiteral("pricelist-editing"));
    // Two presses are needed: the first takes back the typed letter, the second ends the editing
    // of the row. Insert then starts from an unchanged row 3.
    key(Qt::Key_Escape);
    key(Qt::Key_Escape);
    key(Qt::Key_Insert);
    QCOMPARE(g->markOf(3), DBGrid::Mark::Inserting);
    saveScreenshot(Form11, QStringLiteral("pricelist-new-row"));
    key(Qt::Key_Escape);

    // "<<<<<" returns to the main menu.
    QTest::mouseClick(Form11->ui->btn1, Qt::LeftButton);
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form11->isVisible());
}

// ---- editing ---------------------------------------------------------------------------------

void TestPriceList::editedPriceIsInTheFileAtOnceAndAfterRestart_data()
{
    // Each name is a way of leaving the row; the test picks the key or click by it. Leaving the
    // row is what writes it, whichever way is taken.
    QTest::addColumn<QString>("leave");
    QTest::newRow("Down") << "Down";
    QTest::newRow("Up") << "Up";
    QTest::newRow("click on another row") << "click";
    QTest::newRow("Ctrl+End") << "Ctrl+End";
    QTest::newRow("Tab past the last cell") << "Tab";
    QTest::newRow("Page Down") << "PageDown";
}

void TestPriceList::editedPriceIsInTheFileAtOnceAndAfterRestart()
{
    QFETCH(QString, leave);
    m_dir = std::make_unique<WorkDir>();
    DialogAnswerer answerer;
    DBGrid *g = openPriceList();
    const QString before = priceInFile(2);
    QCOMPARE(before, QStringLiteral("800"));
    // Row 1 holds code 2. The price is the last column, so a single Tab from here already leads to
    // the next row.
    goToCell(1, PriceColumn);
    type(QStringLiteral("4321"));
    QVERIFY(g->isEditing());
    QCOMPARE(g->cellEditor()->text(), QStringLiteral("4321"));
    QCOMPARE(g->markOf(1), DBGrid::Mark::Editing);
    QCOMPARE(priceInFile(2), before); // nothing written while the row is edited

    if (leave == QLatin1String("Down"))
        key(Qt::Key_Down);
    else if (leave == QLatin1String("Up"))
        key(Qt::Key_Up);
    else if (leave == QLatin1String("click"))
        clickCell(5, ServiceColumn);
    else if (leave == QLatin1String("Ctrl+End"))
        key(Qt::Key_End, Qt::ControlModifier);
    else if (leave == QLatin1String("Tab"))
        key(Qt::Key_Tab);
    else if (leave == QLatin1String("PageDown"))
        key(Qt::Key_PageDown);
    QVERIFY(answerer.seen().isEmpty());
    // The ways lead to different rows, so it is enough that row 1 is no longer current. The file
    // must then hold the new price with no further action.
    QVERIFY(g->currentRowIndex() != 1);
    QCOMPARE(g->markOf(g->currentRowIndex()), DBGrid::Mark::Current);
    QCOMPARE(priceInFile(2), QStringLiteral("4321"));
    QCOMPARE(cell(1, PriceColumn), QStringLiteral("4321"));
    // Still 39 rows: the change replaced the old record and did not add a second one.
    QCOMPARE(sqlite(QStringLiteral("SELECT count(*) FROM \"1\"")), QStringLiteral("39"));
    QCOMPARE(sqlite(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));

    restart();
    QCOMPARE(cell(1, PriceColumn), QStringLiteral("4321"));
    QCOMPARE(cell(1, NameColumn), QStringLiteral("Укладка коротких волос"));
}

// Row 2 holds the price 1200. F2 and Enter open the editor with that text selected, a click opens
// it with nothing selected, and a digit replaces the old text at once.
void TestPriceList::cellEditorOpens_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<bool>("allSelected");
    QTest::newRow("F2") << "F2" << "1200" << true;
    QTest::newRow("Enter") << "Enter" << "1200" << true;
    QTest::newRow("click on the current cell") << "click" << "1200" << false;
    QTest::newRow("typing a digit") << "type" << "7" << false;
}

void TestPriceList::cellEditorOpens()
{
    QFETCH(QString, how);
    QFETCH(QString, editorText);
    QFETCH(bool, allSelected);
    m_dir = std::make_unique<WorkDir>();
    DBGrid *g = openPriceList();
    goToCell(2, PriceColumn);
    QVERIFY(!g->isEditing());
    if (how == QLatin1String("F2"))
        key(Qt::Key_F2);
    else if (how == QLatin1String("Enter"))
        key(Qt::Key_Return);
    else if (how == QLatin1String("click"))
        clickCell(2, PriceColumn);
    else
        type(QStringLiteral("7"));
    QVERIFY(g->isEditing());
    QCOMPARE(g->cellEditor()->text(), editorText);
    // The text is fully selected exactly when both lengths agree. After F2 that is 4 and 4; after
    // typing "7" nothing is selected, so 0 and 1.
    QCOMPARE(g->cellEditor()->selectedText().size() == editorText.size(), allSelected);
    QTRY_VERIFY(g->cellEditor()->hasFocus());
    // Both rectangles are measured in the grid's viewport, so equality means that the editor
    // covers its cell exactly.
    QCOMPARE(g->cellEditor()->geometry(), g->visualRect(g->model()->index(2, PriceColumn)));
    // Opening the editor changes nothing; the first change starts editing the row.
    QCOMPARE(g->markOf(2), how == QLatin1String("type") ? DBGrid::Mark::Editing : DBGrid::Mark::Current);

    // Enter puts the typed value into the row and closes the editor; the row stays in editing.
    g->cellEditor()->selectAll();
    // The text was selected first, so these digits replace it however the editor was opened.
    // Without that, a case with nothing selected would add them to the old price.
    type(QStringLiteral("1250"));
    key(Qt::Key_Return);
    QVERIFY(!g->isEditing());
    QCOMPARE(cell(2, PriceColumn), QStringLiteral("1250"));
    QCOMPARE(g->markOf(2), DBGrid::Mark::Editing);
    QCOMPARE(priceInFile(3), QStringLiteral("1200"));
    // Left and Right move between cells of the row; the row is still not written.
    key(Qt::Key_Left);
    QCOMPARE(g->selectedColumn(), int(MinutesColumn));
    QCOMPARE(priceInFile(3), QStringLiteral("1200"));
    key(Qt::Key_Down);
    // Enter and Left kept the new price in memory only; leaving the row is the step that puts it
    // into the file.
    QCOMPARE(priceInFile(3), QStringLiteral("1250"));
}

void TestPriceList::charactersTheColumnRefusesBeep_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("editorText");
    QTest::addColumn<QString>("rejected");
    QTest::newRow("letters in the price") << int(PriceColumn) << "1a2б3" << "123" << "aб";
    QTest::newRow("a point in the minutes") << int(MinutesColumn) << "4.5" << "45" << ".";
    // Signs pass because characters are checked one at a time, not the value as a whole. Whether
    // the result is a number is left to the database, which refuses "+-5" in
    // refusedWriteKeepsTheRowInEditing.
    QTest::newRow("signs in the price") << int(PriceColumn) << "-+7" << "-+7" << "";
    QTest::newRow("anything in a name") << int(NameColumn) << "Ab 1.-?Ё" << "Ab 1.-?Ё" << "";
    // A refused first key must not open the editor, so the expected text is empty and the row
    // stays unedited.
    QTest::newRow("a letter as the first key") << int(PriceColumn) << "x" << "" << "x";
}

void TestPriceList::charactersTheColumnRefusesBeep()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, editorText);
    QFETCH(QString, rejected);
    m_dir = std::make_unique<WorkDir>();
    DBGrid *g = openPriceList();
    // Connected before typing, so no refusal is missed. The signal carries the refused character;
    // strung together, "1a2б3" in the price gives "aб".
    QSignalSpy beeps(g, &DBGrid::keyRejected);
    goToCell(4, column);
    type(typed);
    QString refused;
    for (const QList<QVariant> &beep : beeps)
        refused += beep.at(0).toChar();
    QCOMPARE(refused, rejected);
    // An empty expected text stands for an editor that never opened, since there is then no editor
    // to ask for its text.
    QCOMPARE(g->isEditing(), !editorText.isEmpty());
    if (g->isEditing())
        QCOMPARE(g->cellEditor()->text(), editorText);
    QCOMPARE(g->markOf(4), editorText.isEmpty() ? DBGrid::Mark::Current : DBGrid::Mark::Editing);
}

void TestPriceList::navigationKeys_data()
{
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // From row 5, column "Название"; -1 stands for "a page further".
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << 4 << int(NameColumn);
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << 6 << int(NameColumn);
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << 5 << int(ServiceColumn);
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << 5 << int(KindColumn);
    QTest::newRow("Home: first cell of the row") << int(Qt::Key_Home) << 0 << 5 << int(CodeColumn);
    QTest::newRow("End: last cell of the row") << int(Qt::Key_End) << 0 << 5 << int(PriceColumn);
    QTest::newRow("Ctrl+Home: first row") << int(Qt::Key_Home) << int(Qt::ControlModifier) << 0 << int(NameColumn);
    QTest::newRow("Ctrl+End: last row") << int(Qt::Key_End) << int(Qt::ControlModifier) << 38 << int(NameColumn);
    QTest::newRow("Page Up: to the top") << int(Qt::Key_PageUp) << 0 << 0 << int(NameColumn);
    QTest::newRow("Page Down: a page further") << int(Qt::Key_PageDown) << 0 << -1 << int(NameColumn);
}

void TestPriceList::navigationKeys()
{
    QFETCH(int, keyCode);
    QFETCH(int, modifiers);
    QFETCH(int, row);
    QFETCH(int, column);
    m_dir = std::make_unique<WorkDir>();
    DialogAnswerer answerer;
    DBGrid *g = openPriceList();
    goToCell(5, NameColumn);
    // A page is the number of whole rows that fit: a viewport 392 pixels high with rows of 28
    // holds 14, so the target is 5 + 14 = 19. Computing it keeps the test independent of the
    // font's height.
    if (row < 0)
        row = 5 + g->viewport()->height() / g->rowPitch();
    key(Qt::Key(keyCode), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(g->currentRowIndex(), row);
    QCOMPARE(g->selectedColumn(), column);
    QCOMPARE(g->currentIndex(), g->model()->index(row, column));
    QCOMPARE(g->markOf(row), DBGrid::Mark::Current);
    // The current cell is on view.
    QVERIFY(g->viewport()->rect().contains(g->visualRect(g->currentIndex())));
    QCOMPARE(g->model()->rowCount(), 39);
    QVERIFY(answerer.seen().isEmpty());
}

void TestPriceList::tabSkipsWhatCannotBeEditedAndAppends()
{
    m_dir = std::make_unique<WorkDir>();
    DBGrid *g = openPriceList();
    QCOMPARE(g->selectedColumn(), int(CodeColumn));
    QList<QPair<int, int>> visited;
    // From "Код" in row 0, five presses reach the price, the sixth wraps to "Услуга" in row 1, and
    // the seventh goes one cell further.
    for (int i = 0; i < 7; ++i) {
        key(Qt::Key_Tab);
        visited << qMakePair(g->currentRowIndex(), g->selectedColumn());
    }
    // "Код" is the key the database assigns: Tab passes it by, also when wrapping.
    const QList<QPair<int, int>> forward = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 1}, {1, 2}};
    QCOMPARE(visited, forward);
    visited.clear();
    // Starts at row 1, column 2, where the seventh Tab ended. The second step back wraps to the
    // price of row 0, again past "Код".
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_Tab, Qt::ShiftModifier);
        visited << qMakePair(g->currentRowIndex(), g->selectedColumn());
    }
    const QList<QPair<int, int>> backward = {{1, 1}, {0, 5}, {0, 4}};
    QCOMPARE(visited, backward);
    // Shift+Tab on the first cell of the first row goes nowhere.
    goToCell(0, ServiceColumn);
    // "Услуга" counts as the first cell here because Tab never stops on "Код".
    key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(g->currentRowIndex(), 0);
    QCOMPARE(g->selectedColumn(), int(ServiceColumn));
    // The editor's Tab leaves the cell with its value in the row.
    type(QStringLiteral("Стрижка"));
    key(Qt::Key_Tab);
    QCOMPARE(g->selectedColumn(), int(NameColumn));
    QVERIFY(!g->isEditing());
    QCOMPARE(cell(0, ServiceColumn), QStringLiteral("Стрижка"));
    QCOMPARE(g->markOf(0), DBGrid::Mark::Editing);
    // One Escape is enough this time: the Tab has closed the editor and the current cell holds no
    // typing of its own, so the press drops the row's changes.
    key(Qt::Key_Escape);
    QCOMPARE(cell(0, ServiceColumn), QStringLiteral("Прически"));

    // Tab past the last cell of the last row appends a new row; Down on the last row too.
    key(Qt::Key_End, Qt::ControlModifier);
    // Row 38 is the last of the 39 and the price its last cell, so the next Tab has nowhere to go
    // but into a new row.
    goToCell(38, PriceColumn);
    key(Qt::Key_Tab);
    QCOMPARE(g->model()->rowCount(), 40);
    QCOMPARE(g->currentRowIndex(), 39);
    QCOMPARE(g->selectedColumn(), int(ServiceColumn));
    QCOMPARE(g->markOf(39), DBGrid::Mark::Inserting);
    // Down on an untouched new row stays; Up drops it.
    key(Qt::Key_Down);
    QCOMPARE(g->model()->rowCount(), 40);
    key(Qt::Key_Up);
    QCOMPARE(g->model()->rowCount(), 39);
    // Dropping the new row leaves the last real row current, so the Down that follows appends
    // again from the same place.
    QCOMPARE(g->currentRowIndex(), 38);
    key(Qt::Key_Down);
    QCOMPARE(g->model()->rowCount(), 40);
    QCOMPARE(g->markOf(39), DBGrid::Mark::Inserting);
    type(QStringLiteral("Педикюр"));
    key(Qt::Key_Tab);
    type(QStringLiteral("Классический"));
    key(Qt::Key_Up);
    // The new key is one more than the highest before it, 39. The empty place after the last "|"
    // is the price, which was never typed and is NULL.
    QCOMPARE(sqlite(QStringLiteral("SELECT \"Код\", \"Услуга\", \"Название\", \"Цена(тг)\" FROM \"1\" WHERE \"Код\" > 39")),
             QStringLiteral("40|Педикюр|Классический|"));
    // The key the database gave is shown.
    QCOMPARE(cell(39, CodeColumn), QStringLiteral("40"));
    // Up moved to row 38, so the written row carries no mark any more.
    QCOMPARE(g->markOf(39), DBGrid::Mark::None);
}

// ---- start-up and the table's columns ---------------------------------------------------------

void TestPriceList::startupFailures_data()
{
    QTest::addColumn<QByteArray>("content"); // "-" for no file at all
    QTest::addColumn<QString>("sql");        // builds the file where not empty
    QTest::addColumn<QString>("message");
    // The start of a Jet 4.0 file, then bytes of no meaning.
    QByteArray jet("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    // Goes on from byte 20, the length given above because the text itself holds zero bytes. The
    // formula gives the same file in every run: byte 20 is 740 & 255 = 228.
    for (int i = jet.size(); i < 4096; ++i)
        jet.append(char((i * 37) & 0xff));
    QTest::newRow("no file") << QByteArray("-") << "" << "unable to open database file";
    QTest::newRow("a Jet file, not SQLite") << jet << "" << "file is not a database";
    // SQLite accepts a file of no bytes as a database without tables, so the failure comes only
    // when the table is looked up.
    QTest::newRow("an empty file") << QByteArray() << "" << "no such table: 1";
    // The content "sql" is never written. It only has to differ from "-", so that the test expects
    // the file to exist at the end.
    QTest::newRow("no table 1") << QByteArray("sql") << "CREATE TABLE \"2\" (\"Код\" INTEGER PRIMARY KEY, \"Услуга\" TEXT);"
                                << "no such table: 1";
}

void TestPriceList::startupFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, sql);
    QFETCH(QString, message);
    // The flags leave the database out, so the folder holds no tavum.mdb unless one of the two
    // branches below makes it.
    m_dir = std::make_unique<WorkDir>(WorkDir::Music | WorkDir::Picture);
    if (!sql.isEmpty())
        makeDatabase(sql);
    else if (content != "-")
        m_dir->write(QStringLiteral("tavum.mdb"), content);
    const QByteArray before = fileHash(QStringLiteral("tavum.mdb"));
    // Taken after the file is in place and before the start, so a journal or a fresh database left
    // behind by the kiosk would show as an extra name.
    const QStringList filesBefore = QDir().entryList(QDir::Files | QDir::Hidden);

    DialogAnswerer answerer;
    DBGrid *g = openPriceList();
    QVERIFY(g);
    // One box although the failure leaves the grid, the data source and the table all without
    // data. The count is checked again after the keys.
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, applicationTitle());
    QCOMPARE(answerer.seen()[0].text, errorBoxText(message));
    QCOMPARE(answerer.seen()[0].icon, QMessageBox::Critical);

    // The six titles over one empty row; the keys do nothing.
    QVERIFY(!Form11->tbl1->isActive());
    QCOMPARE(g->model()->rowCount(), 1);
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(g->columnTitle(c), kColumns[c]);
        QCOMPARE(cell(0, c), QString());
    }
    // No row is current, unlike in an open table without rows, whose single blank row is marked as
    // current.
    QCOMPARE(g->markOf(0), DBGrid::Mark::None);
    key(Qt::Key_Down);
    key(Qt::Key_Insert);
    key(Qt::Key_Tab);
    type(QStringLiteral("5"));
    key(Qt::Key_F2);
    key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(g->model()->rowCount(), 1);
    QVERIFY(!g->isEditing());
    QCOMPARE(answerer.seen().size(), 1);
    if (QTest::currentDataTag() == QLatin1String("no table 1"))
        saveScreenshot(Form11, QStringLiteral("pricelist-no-table"));

    QTest::mouseClick(Form11->ui->btn1, Qt::LeftButton);
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form11->isVisible());
    // Stopped here and not left to cleanup(), so the comparisons below see the folder after the
    // program has let go of its files.
    stopKiosk();

    // The file is as it was, or still missing; nothing was created beside it.
    QCOMPARE(QFile::exists(QStringLiteral("tavum.mdb")), content != "-");
    // In the row without a file both hashes are empty and so equal; the line above is what shows
    // that no file has appeared.
    QCOMPARE(fileHash(QStringLiteral("tavum.mdb")), before);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), filesBefore);
}

void TestPriceList::columnsMatchedByName_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("firstRow");
    // The table has five of the six columns. The missing one keeps its place on the screen, with
    // the built-in title and an empty cell.
    QTest::newRow("no column Вид")
        << "CREATE TABLE \"1\" (\"Код\" INTEGER PRIMARY KEY, \"Услуга\" TEXT, \"Название\" TEXT, "
           "\"Время(мин)\" INTEGER, \"Цена(тг)\" INTEGER);"
           "INSERT INTO \"1\" VALUES (1, 'Массаж', 'Солевой', 20, 1800);"
        << kColumns << QStringList{"1", "Массаж", "Солевой", "", "20", "1800"};
    // The screen keeps its own order, shows the names as the table spells them and leaves out
    // "Заметка". SQLite ignores letter case only for ASCII, so matching these Cyrillic names
    // cannot be left to it.
    QTest::newRow("names in other letter case, other order, an extra column")
        << "CREATE TABLE \"1\" (\"ЦЕНА(ТГ)\" INTEGER, \"Заметка\" TEXT, \"код\" INTEGER PRIMARY KEY, \"УСЛУГА\" TEXT, "
           "\"название\" TEXT, \"ВиД\" TEXT, \"время(МИН)\" INTEGER);"
           "INSERT INTO \"1\" VALUES (2500, 'не показывать', 7, 'Маникюр', 'Гель', 'Френч', 60);"
        << QStringList{"код", "УСЛУГА", "название", "ВиД", "время(МИН)", "ЦЕНА(ТГ)"}
        << QStringList{"7", "Маникюр", "Гель", "Френч", "60", "2500"};
}

void TestPriceList::columnsMatchedByName()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, firstRow);
    m_dir = std::make_unique<WorkDir>(WorkDir::Music | WorkDir::Picture);
    makeDatabase(sql);
    DialogAnswerer answerer;
    DBGrid *g = openPriceList();
    QVERIFY(answerer.seen().isEmpty());
    QCOMPARE(g->columnCount(), 6);
    QStringList shownTitles;
    QStringList shownRow;
    for (int c = 0; c < 6; ++c) {
        shownTitles << g->columnTitle(c);
        shownRow << cell(0, c);
    }
    QCOMPARE(shownTitles, titles);
    QCOMPARE(shownRow, firstRow);

    // The columns that exist work: a price written through the grid reaches the file.
    if (g->columnTitle(KindColumn) == QLatin1String("Вид")) {
        // The missing column: typing does nothing, Tab passes it by.
        goToCell(0, KindColumn);
        // Reached with the first table only: the second spells this title "ВиД", so the condition
        // above does not hold for it.
        type(QStringLiteral("Лечебный"));
        QVERIFY(!g->isEditing());
        QCOMPARE(g->markOf(0), DBGrid::Mark::Current);
        goToCell(0, NameColumn);
        key(Qt::Key_Tab);
        // From "Название" the next cell would be "Вид", but a column that does not exist cannot be
        // edited.
        QCOMPARE(g->selectedColumn(), int(MinutesColumn));
    }
    goToCell(0, PriceColumn);
    type(QStringLiteral("1999"));
    key(Qt::Key_Down); // appends a new row after writing this one
    key(Qt::Key_Up);   // the untouched new row goes
    QCOMPARE(g->model()->rowCount(), 1);
    QCOMPARE(sqlite(QStringLiteral("SELECT count(*) FROM \"1\"")), QStringLiteral("1"));
    // The name comes from the expected titles because it must match the table's spelling: SQLite
    // takes a double-quoted name it does not know as plain text and would return the name itself.
    QCOMPARE(sqlite(QStringLiteral("SELECT \"%1\" FROM \"1\"").arg(titles[PriceColumn])), QStringLiteral("1999"));
}

void TestPriceList::emptyTableThenANewRow_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("Down") << "Down";
    QTest::newRow("Insert") << "Insert";
    QTest::newRow("typing into the empty row") << "type";
}

void TestPriceList::emptyTableThenANewRow()
{
    QFETCH(QString, start);
    m_dir = std::make_unique<WorkDir>();
    // Empties the table but keeps it, so the price list opens without an error and has no record
    // to show.
    sqlite(QStringLiteral("DELETE FROM \"1\""));
    DialogAnswerer answerer;
    DBGrid *g = openPriceList();
    QVERIFY(answerer.seen().isEmpty());
    QVERIFY(Form11->tbl1->isActive());
    QCOMPARE(g->model()->rowCount(), 1);
    QCOMPARE(cell(0, ServiceColumn), QString());
    // The single row is a blank line on the screen, not a record, yet it is current and can be
    // typed into.
    QCOMPARE(g->markOf(0), DBGrid::Mark::Current);
    goToCell(0, ServiceColumn);

    if (start == QLatin1String("Down"))
        key(Qt::Key_Down);
    else if (start == QLatin1String("Insert"))
        key(Qt::Key_Insert);
    // For the third way nothing has been pressed yet: the first letter typed below has to begin
    // the new row by itself.
    if (start != QLatin1String("type")) {
        QCOMPARE(g->markOf(0), DBGrid::Mark::Inserting);
        QCOMPARE(Form11->tbl1->state(), Table::Insert);
    }
    type(QStringLiteral("Маникюр"));
    QCOMPARE(g->markOf(0), DBGrid::Mark::Inserting);
    // The new row takes the place of the blank line, so the count stays at 1.
    QCOMPARE(g->model()->rowCount(), 1);
    key(Qt::Key_Tab);
    type(QStringLiteral("Френч"));
    // Three presses lead from "Название" over "Вид" and "Время(мин)" to the price; both cells
    // between them stay empty.
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    type(QStringLiteral("2000"));
    QCOMPARE(sqlite(QStringLiteral("SELECT count(*) FROM \"1\"")), QStringLiteral("0"));
    key(Qt::Key_Up); // moving off the only row: it is written
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
    // The two untouched cells are NULL and show as nothing between the bars. The key is 1 because
    // the table was empty.
    QCOMPARE(sqlite(QStringLiteral("SELECT * FROM \"1\"")), QStringLiteral("1|Маникюр|Френч|||2000"));
    QCOMPARE(cell(0, CodeColumn), QStringLiteral("1"));
    QCOMPARE(g->markOf(0), DBGrid::Mark::Current);
    restart();
    QCOMPARE(grid()->model()->rowCount(), 1);
    QCOMPARE(cell(0, NameColumn), QStringLiteral("Френч"));
}

void TestPriceList::insertBeforeAndUntouchedNewRowsDropped()
{
    m_dir = std::make_unique<WorkDir>();
    DBGrid *g = openPriceList();
    goToCell(3, NameColumn);
    // The text of row 3, used to follow that record while the new row pushes it down to 4 and lets
    // it back.
    const QString third = cell(3, NameColumn);
    key(Qt::Key_Insert);
    // A new empty row before the current one.
    QCOMPARE(g->model()->rowCount(), 40);
    QCOMPARE(g->currentRowIndex(), 3);
    QCOMPARE(cell(3, NameColumn), QString());
    QCOMPARE(cell(4, NameColumn), third);
    QCOMPARE(g->markOf(3), DBGrid::Mark::Inserting);
    // Moving off it untouched drops it; the row below it is then current.
    key(Qt::Key_Down);
    QCOMPARE(g->model()->rowCount(), 39);
    QCOMPARE(g->currentRowIndex(), 3);
    QCOMPARE(cell(3, NameColumn), third);
    // A click further down: the untouched new row goes, and the clicked row is current.
    key(Qt::Key_Insert);
    // Read while the new row stands at 3, so row 6 shows the record that was at 5. The click drops
    // the new row and the record returns to 5; hence the clicked row is expected one place higher.
    const QString clicked = cell(6, NameColumn);
    clickCell(6, NameColumn);
    QCOMPARE(g->model()->rowCount(), 39);
    QCOMPARE(g->currentRowIndex(), 5);
    QCOMPARE(cell(5, NameColumn), clicked);
    // A typed new row in the middle is written where it stands.
    goToCell(2, NameColumn);
    key(Qt::Key_Insert);
    type(QStringLiteral("Каре"));
    key(Qt::Key_Up);
    QCOMPARE(g->model()->rowCount(), 40);
    QCOMPARE(cell(2, NameColumn), QStringLiteral("Каре"));
    // The key is the highest in the table, yet the row stays at 2: writing a row does not sort the
    // grid.
    QCOMPARE(cell(2, CodeColumn), QStringLiteral("40"));
    QCOMPARE(sqlite(QStringLiteral("SELECT \"Код\" FROM \"1\" WHERE \"Название\" = 'Каре'")), QStringLiteral("40"));
    QCOMPARE(sqlite(QStringLiteral("SELECT count(*) FROM \"1\"")), QStringLiteral("40"));
}

void TestPriceList::escapeOnceThenTwice_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a typed cell") << "cell";
    QTest::newRow("two cells of the row") << "row";
    QTest::newRow("a new row") << "new";
}

void TestPriceList::escapeOnceThenTwice()
{
    QFETCH(QString, what);
    m_dir = std::make_unique<WorkDir>();
    DBGrid *g = openPriceList();
    // Taken after the kiosk has opened the file, so the comparison at the end covers the editing
    // alone.
    const QByteArray before = fileHash(QStringLiteral("tavum.mdb"));
    const QString name = cell(6, NameColumn);
    const QString price = cell(6, PriceColumn);
    goToCell(6, NameColumn);
    if (what == QLatin1String("new")) {
        key(Qt::Key_Insert);
        QCOMPARE(g->model()->rowCount(), 40);
    }
    type(QStringLiteral("Новое"));
    if (what == QLatin1String("row")) {
        // Three presses lead from "Название" to the price. The name typed before becomes a change
        // of the row, which the first Escape must leave alone.
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        QCOMPARE(g->selectedColumn(), int(PriceColumn));
        type(QStringLiteral("5"));
    }
    // The cell typed into last, which is the one the first Escape restores.
    const int typedColumn = what == QLatin1String("row") ? int(PriceColumn) : int(NameColumn);
    const DBGrid::Mark mark = what == QLatin1String("new") ? DBGrid::Mark::Inserting : DBGrid::Mark::Editing;

    // The first Esc undoes the typing in the current cell; the row stays as it is.
    key(Qt::Key_Escape);
    QVERIFY(!g->isEditing());
    QCOMPARE(g->markOf(6), mark);
    // In a new row the cell had no earlier value and turns empty. Otherwise the old price or the
    // old name comes back, depending on the column typed last.
    QCOMPARE(cell(6, typedColumn), what == QLatin1String("new") ? QString() : (typedColumn == PriceColumn ? price : name));
    if (what == QLatin1String("row"))
        QCOMPARE(cell(6, NameColumn), QStringLiteral("Новое"));

    // The second drops all changes of the row; a new row disappears.
    key(Qt::Key_Escape);
    QCOMPARE(g->model()->rowCount(), 39);
    QCOMPARE(g->currentRowIndex(), 6);
    QCOMPARE(g->markOf(6), DBGrid::Mark::Current);
    QCOMPARE(cell(6, NameColumn), name);
    QCOMPARE(cell(6, PriceColumn), price);
    // Leaving a row is what writes it, so this step would reveal a change that Escape had failed
    // to drop. The hash covers the whole file, so even rewriting the same values might show.
    key(Qt::Key_Down);
    QCOMPARE(fileHash(QStringLiteral("tavum.mdb")), before);
}

void TestPriceList::ctrlDeleteAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("OK") << "OK" << true;
    QTest::newRow("Cancel") << "Cancel" << false;
    QTest::newRow("Esc") << "Esc" << false;
    QTest::newRow("the window close control") << "close" << false;
}

void TestPriceList::ctrlDeleteAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, deleted);
    m_dir = std::make_unique<WorkDir>();
    DialogAnswerer answerer;
    DBGrid *g = openPriceList();
    goToCell(10, NameColumn);
    // The record in row 10, whose code is 11; that is the code looked up in the file further down.
    const QString tenth = cell(10, NameColumn);
    const QString next = cell(11, NameColumn);
    // Noted inside the callback and checked after it: a failing check in there would return from
    // the callback alone, with the question still open.
    bool okLeftOfCancel = false;
    bool okFocused = false;
    // Has to be set before the keys are sent, because the question holds up key() until somebody
    // answers it.
    answerer.act([&](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        QAbstractButton *cancel = box->button(QMessageBox::Cancel);
        // Screen coordinates give both buttons the same origin, whatever widget holds them.
        okLeftOfCancel = ok && cancel && ok->mapToGlobal(QPoint()).x() < cancel->mapToGlobal(QPoint()).x();
        // A person's key meets the control that has the focus once the dialog is active.
        QWidget *focus = settledFocus(dialog);
        okFocused = ok && focus == ok;
        if (answer == QLatin1String("OK"))
            ok->click();
        else if (answer == QLatin1String("Cancel"))
            cancel->click();
        else if (answer == QLatin1String("Esc"))
            QTest::keyClick(focus ? focus : box, Qt::Key_Escape);
        else
            box->close();
    });
    key(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(answerer.seen().size(), 1);
    const SeenDialog &asked = answerer.seen()[0];
    QCOMPARE(asked.title, QStringLiteral("Confirm"));
    QCOMPARE(asked.text, QStringLiteral("Delete record?"));
    QCOMPARE(asked.icon, QMessageBox::Question);
    QCOMPARE(asked.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
    QVERIFY(okLeftOfCancel);
    QVERIFY(okFocused);

    QCOMPARE(sqlite(QStringLiteral("SELECT count(*) FROM \"1\" WHERE \"Код\" = 11")), deleted ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(g->model()->rowCount(), deleted ? 38 : 39);
    // The place stays at 10 either way. After a deletion the following record has moved up into
    // it, which the next comparison checks by name.
    QCOMPARE(g->currentRowIndex(), 10);
    QCOMPARE(cell(10, NameColumn), deleted ? next : tenth);
    if (!deleted)
        QCOMPARE(cell(11, NameColumn), next);
    QCOMPARE(sqlite(QStringLiteral("SELECT count(*) FROM \"1\"")), deleted ? QStringLiteral("38") : QStringLiteral("39"));
}

void TestPriceList::changePendingAcrossBackButton()
{
    m_dir = std::make_unique<WorkDir>();
    DBGrid *g = openPriceList();
    // Gives the list a scroll position other than the top, so that losing it on the way to the
    // menu and back would be noticed.
    g->verticalScrollBar()->setValue(5);
    goToCell(12, PriceColumn);
    // Read after the click, since going to the cell may itself have scrolled.
    const int scroll = g->verticalScrollBar()->value();
    type(QStringLiteral("3333"));
    QTest::mouseClick(Form11->ui->btn1, Qt::LeftButton);
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form11->isVisible());
    // Leaving with "<<<<<" writes nothing.
    QCOMPARE(priceInFile(13), QStringLiteral("1900"));

    QTest::mouseClick(Form1->findChild<SpeedButton *>(QStringLiteral("btn1")), Qt::LeftButton);
    QVERIFY(Form11->isVisible());
    QVERIFY(!Form1->isVisible());
    // Back on the screen, the row is still being edited, the typing still in the cell.
    QCOMPARE(g->markOf(12), DBGrid::Mark::Editing);
    QVERIFY(g->isEditing());
    QCOMPARE(g->cellEditor()->text(), QStringLiteral("3333"));
    QCOMPARE(g->verticalScrollBar()->value(), scroll);
    // The cell editor is still the screen's focus widget, which the keyboard reaches. (Under
    // Xvfb, with no window manager, the X focus may drop when the main menu is unmapped right
    // after the price list was activated, so the test does not ask for the active window.)
    QCOMPARE(Form11->focusWidget(), g->cellEditor());
    // The digit joins the text typed before the visit to the menu: 3333 becomes 33334. This shows
    // that the editor kept both its text and its place.
    type(QStringLiteral("4"));
    key(Qt::Key_Down);
    QCOMPARE(priceInFile(13), QStringLiteral("33334"));

    // A change still pending when the program ends is lost, without a message.
    DialogAnswerer answerer;
    // Down moved to row 13, so this is a real change of cell and the digit typed next replaces the
    // price.
    goToCell(12, PriceColumn);
    type(QStringLiteral("5"));
    QTest::mouseClick(Form11->ui->btn1, Qt::LeftButton);
    // The kiosk ends while the row is still being edited on a hidden screen; the file must keep
    // 33334.
    stopKiosk();
    QVERIFY(answerer.seen().isEmpty());
    QCOMPARE(priceInFile(13), QStringLiteral("33334"));
}

void TestPriceList::refusedWriteKeepsTheRowInEditing_data()
{
    QTest::addColumn<QString>("sql"); // changes to the seed
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("newRow");
    // SQLite cannot add such constraints to an existing table, so the rows are parked in "2" while
    // "1" is built again with them. It must end up under the name "1", which the program looks
    // for.
    const QString constrained = QStringLiteral(
        "CREATE TABLE \"2\" AS SELECT * FROM \"1\"; DROP TABLE \"1\";"
        "CREATE TABLE \"1\" (\"Код\" INTEGER PRIMARY KEY, \"Услуга\" TEXT, \"Название\" TEXT NOT NULL, \"Вид\" TEXT,"
        " \"Время(мин)\" INTEGER, \"Цена(тг)\" INTEGER CHECK (\"Цена(тг)\" >= 0)) STRICT;"
        "INSERT INTO \"1\" SELECT * FROM \"2\"; DROP TABLE \"2\";");
    // Each character passes the editor, but the whole is no integer. It stays text, and a STRICT
    // table does not store text in an INTEGER column.
    QTest::newRow("not an integer, refused by the strict table")
        << "" << int(PriceColumn) << "+-5" << "cannot store TEXT value in INTEGER column 1.Цена(тг)" << false;
    // "\b" stands for erasing the cell with Backspace. The message shows that an erased cell goes
    // to the database as NULL, since an empty text would satisfy NOT NULL.
    QTest::newRow("a name the table requires, erased")
        << constrained << int(NameColumn) << "\b" << "NOT NULL constraint failed: 1.Название" << false;
    QTest::newRow("a new row without the name the table requires")
        << constrained << int(PriceColumn) << "100" << "NOT NULL constraint failed: 1.Название" << true;
    // A proper integer this time, so the type is accepted and the condition on the value refuses
    // it.
    QTest::newRow("a price the table's check refuses")
        << constrained << int(PriceColumn) << "-5" << "CHECK constraint failed: Цена(тг)" << false;
    // "lock" is a word for the test and not SQL; it makes the test hold the file with a second
    // process.
    QTest::newRow("the file locked by another program")
        << "lock" << int(PriceColumn) << "777" << "database is locked" << false;
}

void TestPriceList::refusedWriteKeepsTheRowInEditing()
{
    QFETCH(QString, sql);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, newRow);
    m_dir = std::make_unique<WorkDir>();
    if (!sql.isEmpty() && sql != QLatin1String("lock"))
        sqlite(sql);
    DialogAnswerer answerer;
    DBGrid *g = openPriceList();
    QVERIFY(answerer.seen().isEmpty());
    const QByteArray before = fileHash(QStringLiteral("tavum.mdb"));
    // Read before Insert, so it belongs to the record in row 7, which returns there when the new
    // row is dropped.
    const QString oldValue = cell(7, column);

    QProcess locker;
    if (sql == QLatin1String("lock")) {
        locker.start(QStringLiteral("sqlite3"), {QStringLiteral("tavum.mdb")});
        QVERIFY(locker.waitForStarted());
        // BEGIN EXCLUSIVE prints nothing, so the SELECT after it reports that the lock is held.
        // Without waiting for that word the kiosk might write first.
        locker.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
        QByteArray said;
        // The output may come in pieces, so each attempt adds what has arrived and searches the
        // whole.
        QTRY_VERIFY((said += locker.readAllStandardOutput()).contains("locked"));
    }

    goToCell(7, column);
    if (newRow)
        key(Qt::Key_Insert);
    const DBGrid::Mark mark = newRow ? DBGrid::Mark::Inserting : DBGrid::Mark::Editing;
    const int rows = newRow ? 40 : 39;
    if (typed == QLatin1String("\b")) {
        // F2 opens the editor with the text selected, so a single Backspace erases all of it.
        key(Qt::Key_F2);
        key(Qt::Key_Backspace);
    } else {
        type(typed);
    }
    // Taken from the editor and not from the table of cases, because erasing leaves an empty text
    // and not "\b".
    const QString shown = g->cellEditor()->text();
    QElapsedTimer waited;
    waited.start();
    key(Qt::Key_Down);
    // The database's message in the error box; the row stays in editing with the typed
    // value, and the current row does not move.
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, applicationTitle());
    QCOMPARE(answerer.seen()[0].text, errorBoxText(message));
    // A busy file is not reported at once: the kiosk must keep trying for at least 1.9 seconds in
    // case the other program lets go.
    if (sql == QLatin1String("lock"))
        QVERIFY2(waited.elapsed() >= 1900, qPrintable(QString::number(waited.elapsed())));
    QCOMPARE(g->currentRowIndex(), 7);
    QCOMPARE(g->selectedColumn(), column);
    QCOMPARE(g->markOf(7), mark);
    QCOMPARE(cell(7, column), shown);
    QCOMPARE(g->model()->rowCount(), rows);
    if (sql != QLatin1String("lock"))
        QCOMPARE(fileHash(QStringLiteral("tavum.mdb")), before);

    if (sql == QLatin1String("lock")) {
        // Once the other program lets go, moving off the row writes it.
        locker.write("COMMIT;\n");
        // COMMIT gives up the lock, and the end of input makes the tool exit, which the next line
        // waits for.
        locker.closeWriteChannel();
        QVERIFY(locker.waitForFinished());
        key(Qt::Key_Down);
        // Still the one box from before: the second attempt writes the pending row silently and
        // moves on.
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(g->currentRowIndex(), 8);
        QCOMPARE(priceInFile(8), typed);
    } else {
        // Esc drops the changes; a new row goes.
        key(Qt::Key_Escape);
        // The first press undoes the typing in the cell, the second the whole row. After that
        // there is nothing left to write, and Down leaves without another message.
        key(Qt::Key_Escape);
        QCOMPARE(g->markOf(7), DBGrid::Mark::Current);
        QCOMPARE(g->model()->rowCount(), 39);
        QCOMPARE(cell(7, column), oldValue);
        key(Qt::Key_Down);
        QCOMPARE(answerer.seen().size(), 1);
        QCOMPARE(g->currentRowIndex(), 8);
        QCOMPARE(fileHash(QStringLiteral("tavum.mdb")), before);
    }
}

void TestPriceList::readOnlyFileBrowsesOnly()
{
    // The salon's file may be write-protected. The test runs as root, whom file modes do not
    // stop; without CAP_DAC_OVERRIDE the mode binds root as it binds everyone, so the kiosk
    // meets a file the system really refuses to write, and SQLite opens it read-only.
    m_dir = std::make_unique<WorkDir>();
    QVERIFY(QFile::setPermissions(QStringLiteral("tavum.mdb"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Must happen before the kiosk starts, because the system checks the right to write when a
    // file is opened, not at each write.
    QVERIFY(setCapability(CAP_DAC_OVERRIDE, false));
    // (access() would not tell: for root it checks with the permitted capabilities.)
    const int fd = ::open("tavum.mdb", O_RDWR);
    if (fd >= 0)
        ::close(fd);
    // Proves the set-up itself: if the file could still be written, the checks below would say
    // nothing about a protected one.
    QVERIFY2(fd < 0 && errno == EACCES, "the file is still writable");
    const QByteArray before = fileHash(QStringLiteral("tavum.mdb"));

    DialogAnswerer answerer;
    DBGrid *g = openPriceList();
    QVERIFY(answerer.seen().isEmpty());
    QVERIFY(Form11->tbl1->isActive());
    QVERIFY(!Form11->tbl1->canModify());
    QCOMPARE(g->model()->rowCount(), 39);

    // It moves between cells and rows ...
    goToCell(4, NameColumn);
    key(Qt::Key_Down);
    key(Qt::Key_Tab);
    QCOMPARE(g->currentRowIndex(), 5);
    // Down went from row 4 to 5 and Tab from "Название" to "Вид": moving works as in a writable
    // file.
    QCOMPARE(g->selectedColumn(), int(KindColumn));
    // ... but typing changes nothing, and Insert, appending and Ctrl+Delete do nothing.
    const QString kind = cell(5, KindColumn);
    type(QStringLiteral("Новый"));
    QCOMPARE(cell(5, KindColumn), kind);
    QCOMPARE(g->markOf(5), DBGrid::Mark::Current);
    // F2 opens the editor even here, showing the value, but a typed character does not change its
    // text.
    key(Qt::Key_F2);
    type(QStringLiteral("x"));
    QCOMPARE(g->cellEditor()->text(), kind);
    key(Qt::Key_Escape);
    key(Qt::Key_Insert);
    key(Qt::Key_Delete, Qt::ControlModifier);
    key(Qt::Key_End, Qt::ControlModifier);
    // On the last row of a writable file this would append a new one.
    key(Qt::Key_Down);
    goToCell(38, PriceColumn);
    // The other way to append, Tab past the last cell; it must stay where it is.
    key(Qt::Key_Tab);
    QCOMPARE(g->model()->rowCount(), 39);
    QCOMPARE(g->currentRowIndex(), 38);
    QCOMPARE(g->markOf(38), DBGrid::Mark::Current);
    QVERIFY(answerer.seen().isEmpty());
    // Columns still move and resize.
    g->horizontalHeader()->resizeSection(NameColumn, 200);
    QCOMPARE(g->horizontalHeader()->sectionSize(NameColumn), 200);
    stopKiosk();
    // Compared after the kiosk has ended, so a write made while closing would show as well.
    QCOMPARE(fileHash(QStringLiteral("tavum.mdb")), before);
}

void TestPriceList::columnLayoutKeptUntilTheProgramEnds()
{
    m_dir = std::make_unique<WorkDir>();
    DBGrid *g = openPriceList();
    QHeaderView *titles = g->horizontalHeader();
    // The position is that in the header's viewport, where the mouse events go, and it follows the
    // columns as they are moved. The argument is the logical number, which stays with the column.
    auto sectionCentre = [&](int logical) {
        return QPoint(titles->sectionViewportPosition(logical) + titles->sectionSize(logical) / 2, titles->height() / 2);
    };
    // Drag the title "Цена(тг)" onto "Услуга": the price moves to the second place.
    const QPoint from = sectionCentre(PriceColumn);
    // Aims 5 pixels inside the left edge of "Услуга", so that the price lands before it. With a
    // first section of 53 and a second of 104 pixels the centre is at 105, and 105 - (52 - 5) =
    // 58.
    const QPoint to = sectionCentre(ServiceColumn) - QPoint(titles->sectionSize(ServiceColumn) / 2 - 5, 0);
    QTest::mousePress(titles->viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // The header follows a drag by its mouse moves, so the way is cut into ten steps; the tenth
    // ends exactly on the target.
    for (int i = 1; i <= 10; ++i)
        QTest::mouseMove(titles->viewport(), from + (to - from) * i / 10);
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(titles->visualIndex(PriceColumn), 1);
    // Drag the edge after "Название" 40 pixels to the right.
    const QPoint edge(titles->sectionViewportPosition(NameColumn) + titles->sectionSize(NameColumn) - 1, titles->height() / 2);
    // The width before the drag, used again after the restart as the one to return to.
    const int width = titles->sectionSize(NameColumn);
    QTest::mousePress(titles->viewport(), Qt::LeftButton, Qt::NoModifier, edge);
    // Eight steps of 5 pixels make the 40 that the column must gain. The press was on the last
    // pixel of the section, where the header takes hold of the edge.
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(titles->viewport(), edge + QPoint(5 * i, 0));
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, Qt::NoModifier, edge + QPoint(40, 0));
    QCOMPARE(titles->sectionSize(NameColumn), width + 40);
    // The columns no longer fit: the grid scrolls sideways.
    QTRY_VERIFY(g->horizontalScrollBar()->isVisible());
    // Tab follows the columns as they stand.
    goToCell(0, ServiceColumn);
    // The price now stands to the left of "Услуга", so a step back reaches it within the same row.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(g->selectedColumn(), int(PriceColumn));
    saveScreenshot(Form11, QStringLiteral("pricelist-columns-moved"));

    QTest::mouseClick(Form11->ui->btn1, Qt::LeftButton);
    QTest::mouseClick(Form1->findChild<SpeedButton *>(QStringLiteral("btn1")), Qt::LeftButton);
    // The trip to the menu hides the form but keeps the grid, so the old pointer still serves and
    // the layout is unchanged.
    QCOMPARE(g->horizontalHeader()->visualIndex(PriceColumn), 1);
    QCOMPARE(g->horizontalHeader()->sectionSize(NameColumn), width + 40);

    restart();
    // After a restart the visual place equals the logical number again. The new grid is asked
    // through grid(), since the pointers above belong to the ended run.
    QCOMPARE(grid()->horizontalHeader()->visualIndex(PriceColumn), int(PriceColumn));
    QCOMPARE(grid()->horizontalHeader()->sectionSize(NameColumn), width);
}

KIOSK_TEST_MAIN(TestPriceList)
#include "tst_pricelist.moc"
