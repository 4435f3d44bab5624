// A screen that cannot be built at all ends start-up with the "Application Error" box.
#include "testutil.h"

#include "Unit1.h"
#include "screens.h"
#include "startup.h"

#include <QMediaPlayer>

class TestStartupFailure : public QObject
{
    Q_OBJECT
private slots:
    void missingDatabaseLayerEndsStartup();
};

void TestStartupFailure::missingDatabaseLayerEndsStartup()
{
    WorkDir dir;
    // Without plugins there is no database driver: the price list screen cannot be built.
    // The media back end is loaded beforehand, as the multimedia library cannot live without one.
    { QMediaPlayer loadBackEnd; }
    QCoreApplication::setLibraryPaths({dir.file(QStringLiteral("no-plugins"))});
    TForm1::animationMs = 0;
    DialogAnswerer answerer;
    const int code = runKiosk();
    QCOMPARE(code, 1);
    QVERIFY(!answerer.seen().isEmpty());
    const SeenDialog last = answerer.seen().last();
    QCOMPARE(last.title, QStringLiteral("Application Error"));
    QCOMPARE(last.icon, QMessageBox::Critical);
    QVERIFY2(last.text.startsWith(QStringLiteral("EDatabaseError: ")), qPrintable(last.text));
    QVERIFY(Form::screens().isEmpty());
}

KIOSK_TEST_MAIN(TestStartupFailure)
#include "tst_startup_failure.moc"
