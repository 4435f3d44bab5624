// The server goes away while the kiosk runs: the next write is refused in the error box with
// the row kept in editing, and once the server is back the next attempt writes it, once.
// The kiosk works on the private server that only this test stops and starts. A connection
// cut just after the server took a COMMIT, before its answer came back, leaves the kiosk
// unsure whether the write landed: the next attempt still writes it only once.
#include "testutil.h"

#include "commitcutter.h"
#include "datasource.h"
#include "dbgrid.h"
#include "errors.h"
#include "pgserver.h"
#include "pricelistui.h"
#include "table.h"

using namespace pricelistui;

namespace {

QString seedWith(const QStringList &rows, int code, const QString &price)
{
    // The seed's row of that "Код" with another price.
    for (const QString &row : rows) {
        QStringList values = row.split(QLatin1Char('|'));
        if (values.value(0).toInt() == code) {
            values[Price] = price;
            return values.join(QLatin1Char('|'));
        }
    }
    return QString();
}

} // namespace

class TestPostgresOutage : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void writeAfterTheServerCameBack_data();
    void writeAfterTheServerCameBack();
    void answerOfACommitLost_data();
    void answerOfACommitLost();
};

void TestPostgresOutage::cleanup()
{
    stopKiosk();
    pgserver::start(); // whatever a failed check left stopped
}

void TestPostgresOutage::writeAfterTheServerCameBack_data()
{
    QTest::addColumn<QString>("write");           // "update" a price, or "insert" a row
    QTest::addColumn<bool>("backBeforeTheWrite"); // restarted before the write, or stopped during it
    QTest::newRow("price, server restarted between two writes") << "update" << true;
    QTest::newRow("price, server away for two attempts") << "update" << false;
    QTest::newRow("new row, server restarted between two writes") << "insert" << true;
    QTest::newRow("new row, server away for two attempts") << "insert" << false;
}

void TestPostgresOutage::writeAfterTheServerCameBack()
{
    QFETCH(QString, write);
    QFETCH(bool, backBeforeTheWrite);
    WorkDir dir(WorkDir::Music | WorkDir::Picture);
    const QString db = pgserver::createDatabase();
    QVERIFY(pgserver::loadSchema(db));
    const QStringList seed = pgserver::rows(db);
    QCOMPARE(seed.size(), 39);
    dir.write(QStringLiteral("kiosk.ini"), QStringLiteral("[database]\nengine = postgresql\nconnection = \"%1\"\n")
                                               .arg(pgserver::connection(db))
                                               .toUtf8());
    DialogAnswerer answerer;
    DBGrid *g = open();
    QVERIFY(g);
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
    QCOMPARE(g->model()->rowCount(), 39);

    // A first write while the server is there.
    clickCell(1, Price);
    type(QStringLiteral("4321"));
    key(Qt::Key_Down);
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
    QStringList expected = seed;
    expected[1] = seedWith(seed, 2, QStringLiteral("4321"));
    QCOMPARE(pgserver::rows(db), expected);

    // The second write meets a server that went away.
    int row = 3;
    if (write == QLatin1String("update")) {
        clickCell(row, Price);
        type(QStringLiteral("777"));
        expected[row] = seedWith(seed, 4, QStringLiteral("777"));
    } else {
        row = 38;
        clickCell(row, Name);
        key(Qt::Key_Down); // a new row after the last
        row = 39;
        QCOMPARE(g->currentRowIndex(), row);
        type(QStringLiteral("Новая"));
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        type(QStringLiteral("450"));
        QCOMPARE(g->selectedColumn(), int(Price));
        expected << QStringLiteral("40||Новая|||450");
    }
    QVERIFY(pgserver::stop());
    if (backBeforeTheWrite)
        QVERIFY(pgserver::start());
    key(Qt::Key_Down);
    QTRY_COMPARE(answerer.seen().size(), 1);
    // The server's word as it went, which the connection kept.
    QCOMPARE(answerer.seen().constFirst().text,
             errorBoxText(QStringLiteral("terminating connection due to administrator command")));
    QCOMPARE(answerer.seen().constFirst().icon, QMessageBox::Critical);
    // The row stays in editing with what was typed, and the current row does not move.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(g->currentRowIndex(), row);
    QCOMPARE(g->markOf(row), write == QLatin1String("update") ? DBGrid::Mark::Editing : DBGrid::Mark::Inserting);
    QCOMPARE(cell(row, Price), write == QLatin1String("update") ? QStringLiteral("777") : QStringLiteral("450"));

    if (!backBeforeTheWrite) {
        // Still away: the attempt is refused again, in libpq's words.
        key(Qt::Key_Down);
        QTRY_COMPARE(answerer.seen().size(), 2);
        QVERIFY2(answerer.seen().at(1).text.contains(QLatin1String("connection to server")),
                 qPrintable(answerer.seen().at(1).text));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(g->currentRowIndex(), row);
        QVERIFY(pgserver::start());
    }
    expected[1] = seedWith(seed, 2, QStringLiteral("4321"));
    QStringList beforeRetry = seed;
    beforeRetry[1] = expected[1];
    QCOMPARE(pgserver::rows(db), beforeRetry);

    // Back: the next attempt writes the row, once.
    const int refusals = answerer.seen().size();
    key(Qt::Key_Down);
    QVERIFY2(answerer.seen().size() == refusals, qPrintable(answerer.texts().join(QLatin1Char('|'))));
    QVERIFY(g->currentRowIndex() != row || write == QLatin1String("insert"));
    QCOMPARE(g->markOf(row), DBGrid::Mark::None);
    QCOMPARE(pgserver::rows(db), expected);
    QCOMPARE(cell(row, Code), write == QLatin1String("update") ? QStringLiteral("4") : QStringLiteral("40"));
}

void TestPostgresOutage::answerOfACommitLost_data()
{
    QTest::addColumn<QString>("write");
    QTest::newRow("price") << "update";
    QTest::newRow("new row") << "insert";
}

void TestPostgresOutage::answerOfACommitLost()
{
    QFETCH(QString, write);
    WorkDir dir(WorkDir::Music | WorkDir::Picture);
    const QString db = pgserver::createDatabase();
    QVERIFY(pgserver::loadSchema(db));
    const QStringList seed = pgserver::rows(db);
    // The kiosk reaches the server through the cutter's socket folder.
    QTemporaryDir folder;
    CommitCutter cutter(folder.path(), pgserver::host());
    QVERIFY(cutter.listening());
    dir.write(QStringLiteral("kiosk.ini"),
              QStringLiteral("[database]\nengine = postgresql\nconnection = \"host=%1 user=kiosk dbname=%2\"\n")
                  .arg(folder.path(), db)
                  .toUtf8());
    DialogAnswerer answerer;
    DBGrid *g = open();
    QVERIFY(g);
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));

    QStringList expected = seed;
    int row = 1;
    if (write == QLatin1String("update")) {
        clickCell(row, Price);
        type(QStringLiteral("4321"));
        expected[row] = seedWith(seed, 2, QStringLiteral("4321"));
    } else {
        clickCell(38, Name);
        key(Qt::Key_Down);
        row = 39;
        type(QStringLiteral("Новая"));
        expected << QStringLiteral("40||Новая|||");
    }
    cutter.arm();
    key(Qt::Key_Down);
    QVERIFY(cutter.cut());
    // Refused as far as the kiosk can tell, the row kept in editing; on the server it is in.
    QTRY_COMPARE(answerer.seen().size(), 1);
    QVERIFY2(answerer.seen()[0].text.startsWith(QLatin1String("server closed the connection unexpectedly")),
             qPrintable(answerer.seen()[0].text));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(g->currentRowIndex(), row);
    QCOMPARE(g->markOf(row), write == QLatin1String("update") ? DBGrid::Mark::Editing : DBGrid::Mark::Inserting);
    QCOMPARE(pgserver::rows(db), expected);

    // The next attempt finds its write in the table: no second copy, no refusal as another's change.
    key(Qt::Key_Down);
    QVERIFY2(answerer.seen().size() == 1, qPrintable(answerer.texts().join(QLatin1Char('|'))));
    QCOMPARE(g->markOf(row), DBGrid::Mark::None);
    QCOMPARE(pgserver::rows(db), expected);
    QCOMPARE(cell(row, Code), write == QLatin1String("update") ? QStringLiteral("2") : QStringLiteral("40"));
    QCOMPARE(cell(row, Name),
             write == QLatin1String("update") ? QStringLiteral("Укладка коротких волос") : QStringLiteral("Новая"));
}

KIOSK_TEST_MAIN(TestPostgresOutage)
#include "tst_postgres_outage.moc"
