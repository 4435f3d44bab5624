// The technician's log, read back from the kiosk's standard error: the program's own line at
// every start (its version, its working folder, its price list's engine, how it shows itself),
// and every error box's text with the screen it came on; never a password.
#include "testutil.h"

#include "form.h"
#include "log.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <unistd.h>

namespace {

// Standard error of this program, sent to a file while it lives; the file's text as it has
// been written so far.
class CapturedStandardError
{
public:
    CapturedStandardError() : m_saved(::dup(STDERR_FILENO))
    {
        m_file.open();
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~CapturedStandardError()
    {
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    QString text()
    {
        QFile file(m_file.fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryFile m_file;
    int m_saved;
};

// The lines of a log that come from the program's log, one event each.
QStringList logLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("laventira: ")))
            lines << line;
    return lines;
}

} // namespace

class TestLog : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void programStart_data();
    void programStart();
    void errorBoxes();
};

void TestLog::cleanup()
{
    stopKiosk();
}

void TestLog::programStart_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("the file, in windows")
        << QByteArray()
        << QStringList{"laventira: start: version 1.0.0, working folder %1, "
                       "price list engine sqlite (tavum.mdb), windows on the desktop"};
    QTest::newRow("a password in the settings file, full screen")
        << QByteArray("[kiosk]\nfullscreen = true\n[database]\nengine = postgresql\n"
                      "connection = host=nowhere user=kiosk password=Secret-42\n")
        << QStringList{
               "laventira: start: version 1.0.0, working folder %1, "
               "price list engine none (the settings file is refused), full screen",
               "laventira: error: start-up: The settings file kiosk.ini, line 5 cannot be used: a password does "
               "not belong in the settings file. Keep it in ~/.pgpass, or in the file that PGPASSFILE names."};
}

// The program itself, started in its working folder as the launcher starts it.
void TestLog::programStart()
{
    QFETCH(QByteArray, settings);
    QFETCH(QStringList, expected);
    WorkDir dir;
    if (!settings.isEmpty())
        dir.write(QStringLiteral("kiosk.ini"), settings);
    for (QString &line : expected)
        line = line.arg(dir.path());

    QProcess kiosk;
    kiosk.setWorkingDirectory(dir.path());
    kiosk.setProcessChannelMode(QProcess::SeparateChannels);
    kiosk.start(QStringLiteral(KIOSK_PROGRAM), {});
    QVERIFY(kiosk.waitForStarted());
    QString log;
    const auto allLogged = [&] {
        log += QString::fromUtf8(kiosk.readAllStandardError());
        const QStringList lines = logLines(log);
        return std::all_of(expected.begin(), expected.end(), [&](const QString &l) { return lines.contains(l); });
    };
    const bool logged = QTest::qWaitFor(allLogged, 30000);
    kiosk.terminate();
    QVERIFY(kiosk.waitForFinished(10000));
    log += QString::fromUtf8(kiosk.readAllStandardError());
    QVERIFY2(logged, qPrintable(QStringLiteral("the log holds:\n") + logLines(log).join(QLatin1Char('\n'))));
    // The start line comes first of all the program's lines.
    QCOMPARE(logLines(log).value(0), expected.first());
    QVERIFY2(!log.contains(QLatin1String("Secret-42")), "the log shows the password");
}

// Every error box, as it is shown: at start-up, and later on the screen where it came.
void TestLog::errorBoxes()
{
    CapturedStandardError captured;
    WorkDir dir(WorkDir::Picture | WorkDir::PriceList);
    DialogAnswerer answerer;
    startKiosk();
    QCOMPARE(answerer.seen().size(), 1);
    const QString musicBox = answerer.seen().first().text;
    QVERIFY(!musicBox.isEmpty());

    Form *menu = screenNo(1);
    Form *bill = screenNo(10);
    QTest::mouseClick(control<QAbstractButton>(menu, "btn7"), Qt::LeftButton);
    QTRY_VERIFY(bill->isActiveWindow());
    control<QLineEdit>(bill, "edt1")->setText(QStringLiteral("сто"));
    QTest::mouseClick(control<QPushButton>(bill, "btn2"), Qt::LeftButton);
    QCOMPARE(answerer.seen().size(), 2);

    const QStringList lines = logLines(captured.text());
    const QStringList errors = lines.filter(QRegularExpression(QStringLiteral("^laventira: error: ")));
    // The box's text, with what was typed left out: the same texts come from the price
    // list's cells.
    QCOMPARE(errors, (QStringList{QStringLiteral("laventira: error: start-up: ") + logSafe(musicBox),
                                  QStringLiteral("laventira: error: Form10: '…' is not a valid integer value.")}));
}

KIOSK_TEST_MAIN(TestLog)
#include "tst_log.moc"
