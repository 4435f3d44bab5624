// PostgreSQL's client library is loaded only when the settings file names a server: a price
// list in the file never loads it, and where it cannot be loaded the price list stays
// closed after one error box. The test runs with a stand-in "libpq.so.5" that holds none of
// libpq's functions first on the library path.
#include "testutil.h"

#include "Unit1.h"
#include "Unit11.h"
#include "datasource.h"
#include "dbgrid.h"
#include "errors.h"
#include "pricelistui.h"
#include "table.h"

#include <QFile>

using namespace pricelistui;

namespace {

// The libpq libraries mapped into this process.
QStringList mappedLibpq()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps cannot be read")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line.mid(line.indexOf('/')));
        if (line.contains('/') && path.section(QLatin1Char('/'), -1).startsWith(QLatin1String("libpq.")) &&
            !found.contains(path))
            found << path;
    }
    return found;
}

} // namespace

class TestPriceListNoLibpq : public QObject
{
    Q_OBJECT
private slots:
    void loadedOnlyForAServer();
};

void TestPriceListNoLibpq::loadedOnlyForAServer()
{
    const QString standIn = qEnvironmentVariable("KIOSK_STAND_IN_LIBPQ");
    QVERIFY2(QFile::exists(standIn), qPrintable(standIn));
    {
        // The price list in the file: open, and libpq nowhere in the process.
        WorkDir dir;
        DialogAnswerer answerer;
        DBGrid *g = open();
        QVERIFY(g);
        QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
        QCOMPARE(g->model()->rowCount(), 39);
        QCOMPARE(cell(0, Name), QStringLiteral("Укладка длинных волос"));
        QCOMPARE(mappedLibpq(), QStringList());
        stopKiosk();
    }
    {
        WorkDir dir;
        dir.write(QStringLiteral("kiosk.ini"),
                  "[database]\nengine = postgresql\nconnection = host=localhost dbname=salon\n");
        DialogAnswerer answerer;
        DBGrid *g = open();
        QVERIFY(g);
        // The stand-in was loaded, and found wanting.
        QCOMPARE(mappedLibpq(), QStringList{standIn});
        QCOMPARE(answerer.seen().size(), 1);
        const QString text = answerer.seen()[0].text;
        const QString expected = errorBoxText(
            QStringLiteral("The PostgreSQL client library (libpq.so.5) cannot be loaded: %1").arg(QStringLiteral("@")));
        const QString head = expected.section(QLatin1Char('@'), 0, 0);
        QVERIFY2(text.startsWith(head), qPrintable(text));
        QVERIFY2(text.contains(QLatin1String("PQconninfoParse")), qPrintable(text));
        QCOMPARE(answerer.seen()[0].title, applicationTitle());
        QCOMPARE(answerer.seen()[0].icon, QMessageBox::Critical);
        // As with a database that cannot be read: one empty row, its keys do nothing.
        verifyUnopened(answerer);
        stopKiosk();
    }
}

KIOSK_TEST_MAIN(TestPriceListNoLibpq)
#include "tst_pricelist_nolibpq.moc"
