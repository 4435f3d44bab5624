// Without the database layer the price list cannot be built: start-up ends with the
// "Application Error" box and exit code 1, after the boxes of the screens built before it.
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
    void initTestCase();
    void cleanupTestCase();
    void startupEndsWithApplicationError_data();
    void startupEndsWithApplicationError();

private:
    QTemporaryDir m_plugins;
    QStringList m_paths;
};

// A plugin folder with every kind of plugin but the database drivers: the SQLite driver
// cannot be found, as on a system without it. The program's plugin folders are these from
// before anything looks for a database driver to the end of the tests.
void TestPriceListNoDriver::initTestCase()
{
    QVERIFY(m_plugins.isValid());
    const QDir installed(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    for (const QString &kind : installed.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (kind != QLatin1String("sqldrivers"))
            QVERIFY(QFile::link(installed.filePath(kind), m_plugins.filePath(kind)));
    }
    m_paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({m_plugins.path()});
}

void TestPriceListNoDriver::cleanupTestCase()
{
    QCoreApplication::setLibraryPaths(m_paths);
}

void TestPriceListNoDriver::startupEndsWithApplicationError_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("animationMs");
    QTest::addColumn<QStringList>("boxesBefore");
    QTest::newRow("every working file") << int(WorkDir::All) << 0 << QStringList();
    // The price list is built while the animation plays; its failure waits for the music's
    // box and the bill picture's, which come first.
    QTest::newRow("no music, no picture, screens built while the animation plays")
        << int(WorkDir::PriceList) << 600 << QStringList{QStringLiteral("music"), QStringLiteral("1.gif")};
}

void TestPriceListNoDriver::startupEndsWithApplicationError()
{
    QFETCH(int, files);
    QFETCH(int, animationMs);
    QFETCH(QStringList, boxesBefore);
    WorkDir dir(files);
    QVERIFY(!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")));

    DialogAnswerer answerer;
    TForm1::animationMs = animationMs;
    const int code = runKiosk();

    QCOMPARE(code, 1);
    QCOMPARE(answerer.seen().size(), boxesBefore.size() + 1);
    for (int i = 0; i < boxesBefore.size(); ++i) {
        const SeenDialog &before = answerer.seen().at(i);
        QCOMPARE(before.title, applicationTitleFor(QCoreApplication::applicationFilePath()));
        // The music's box names no file of the program; the picture's names "1.gif".
        QCOMPARE(before.text.contains(QStringLiteral("1.gif")), boxesBefore.at(i) == QStringLiteral("1.gif"));
    }
    const SeenDialog &box = answerer.seen().last();
    QCOMPARE(box.title, QStringLiteral("Application Error"));
    QCOMPARE(box.text, QStringLiteral("EDatabaseError: The SQLite database driver (QSQLITE) is not available."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QVERIFY(!Form11);
    QVERIFY(Form::screens().isEmpty());
}

KIOSK_TEST_MAIN(TestPriceListNoDriver)
#include "tst_pricelist_nodriver.moc"
