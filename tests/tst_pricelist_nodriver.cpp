// Without the database layer the price list cannot be built: start-up ends with the
// "Application Error" box and exit code 1.
#include "testutil.h"

#include "Unit1.h"
#include "Unit11.h"
#include "errors.h"
#include "startup.h"

#include <QDir>
#include <QLibraryInfo>
#include <QSqlDatabase>

class TestPriceListNoDriver : public QObject
{
    Q_OBJECT
private slots:
    void startupEndsWithApplicationError();
};

void TestPriceListNoDriver::startupEndsWithApplicationError()
{
    WorkDir dir;
    // A plugin folder with every kind of plugin but the database drivers: the SQLite driver
    // cannot be found, as on a system without it. This runs before anything in this program
    // has looked for a database driver.
    const QString plugins = dir.file(QStringLiteral("plugins"));
    QVERIFY(QDir().mkpath(plugins));
    const QDir installed(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    for (const QString &kind : installed.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (kind != QLatin1String("sqldrivers"))
            QVERIFY(QFile::link(installed.filePath(kind), plugins + QLatin1Char('/') + kind));
    }
    const QStringList paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({plugins});
    QVERIFY(!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")));

    DialogAnswerer answerer;
    TForm1::animationMs = 0;
    const int code = runKiosk();
    QCoreApplication::setLibraryPaths(paths);

    QCOMPARE(code, 1);
    QVERIFY(!answerer.seen().isEmpty());
    const SeenDialog &box = answerer.seen().last();
    QCOMPARE(box.title, QStringLiteral("Application Error"));
    QCOMPARE(box.text, QStringLiteral("EDatabaseError: The SQLite database driver (QSQLITE) is not available."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(!Form11);
    QVERIFY(Form::screens().isEmpty());
}

KIOSK_TEST_MAIN(TestPriceListNoDriver)
#include "tst_pricelist_nodriver.moc"
