// A cell's text longer than a line edit takes by default (32,767 characters): typed past that,
// pasted, or already in the file, it is written whole, never cut. The file is read back with
// sqlite3.
#include "testutil.h"

#include "Unit11.h"
#include "datasource.h"
#include "dbgrid.h"
#include "pricelistui.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

using namespace pricelistui;

namespace {

// A text of that many characters, Cyrillic and spaces, different at every place where a cut
// could fall.
QString longText(int length, const QString &tag)
{
    QString text;
    text.reserve(length + 32);
    for (int i = 0; text.size() < length; ++i)
        text += QStringLiteral("%1 укладка %2; ").arg(tag).arg(i);
    text.truncate(length);
    return text;
}

// The stored text of a column of the row of that "Код", and its length as SQLite counts it.
QString stored(const char *column, int code)
{
    return sqlite(
        QStringLiteral("tavum.mdb"),
        QStringLiteral("SELECT \"%1\" FROM \"1\" WHERE \"Код\" = %2;").arg(QString::fromUtf8(column)).arg(code));
}

int storedLength(const char *column, int code)
{
    return sqlite(QStringLiteral("tavum.mdb"), QStringLiteral("SELECT length(\"%1\") FROM \"1\" WHERE \"Код\" = %2;")
                                                   .arg(QString::fromUtf8(column))
                                                   .arg(code))
        .toInt();
}

} // namespace

class TestPriceListLongText : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { stopKiosk(); }
    void pastedAndTypedTextWrittenWhole();
    void longStoredTextEditedWhole();
};

// 39,995 characters pasted over a cell's text, then five typed at its end, past the line
// edit's default limit: all 40,000 go into the file.
void TestPriceListLongText::pastedAndTypedTextWrittenWhole()
{
    WorkDir dir;
    DialogAnswerer answerer;
    DBGrid *g = open();
    QVERIFY(g);
    clickCell(0, Name);
    key(Qt::Key_F2);
    QLineEdit *editor = g->cellEditor();
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    const QString pasted = longText(39995, QStringLiteral("Вставка"));
    QGuiApplication::clipboard()->setText(pasted);
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->text().size(), 39995);
    key(Qt::Key_End);
    type(QStringLiteral("конец"));
    QCOMPARE(editor->text().size(), 40000);
    key(Qt::Key_Down);
    verifyNoDialogs(answerer);
    QCOMPARE(storedLength("Название", 1), 40000);
    QCOMPARE(stored("Название", 1), pasted + QStringLiteral("конец"));
    // The grid shows the row as written.
    QCOMPARE(cell(0, Name), pasted + QStringLiteral("конец"));
}

// A text over the limit already in the file opens whole in the editor; a character typed at
// its end is written after all of it.
void TestPriceListLongText::longStoredTextEditedWhole()
{
    WorkDir dir;
    const QString text = longText(40000, QStringLiteral("Вид"));
    int rc = 0;
    sqlite(QStringLiteral("tavum.mdb"), QStringLiteral("UPDATE \"1\" SET \"Вид\" = '%1' WHERE \"Код\" = 3;").arg(text),
           &rc);
    QCOMPARE(rc, 0);
    QCOMPARE(storedLength("Вид", 3), 40000);
    DialogAnswerer answerer;
    DBGrid *g = open();
    QVERIFY(g);
    QCOMPARE(cell(2, Kind), text);
    clickCell(2, Kind);
    key(Qt::Key_F2);
    QLineEdit *editor = g->cellEditor();
    QVERIFY(editor);
    QTRY_VERIFY(editor->isVisible());
    QCOMPARE(editor->text(), text);
    key(Qt::Key_End);
    type(QStringLiteral("!"));
    key(Qt::Key_Down);
    verifyNoDialogs(answerer);
    QCOMPARE(storedLength("Вид", 3), 40001);
    QCOMPARE(stored("Вид", 3), text + QLatin1Char('!'));
}

KIOSK_TEST_MAIN(TestPriceListLongText)
#include "tst_pricelist_longtext.moc"
