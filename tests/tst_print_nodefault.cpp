// Printing on a system without a default printer: no printer at all, as on a freshly
// installed machine, or printers of which none is the default. The test run gives this
// test a print server of its own, whose queues the test sets up itself with lpadmin; jobs
// land as files in the server's job folder.
#include "testutil.h"

#include "Unit12.h"
#include "errors.h"
#include "printlines.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>

namespace {

QString server()
{
    return qEnvironmentVariable("CUPS_SERVER");
}

QString jobFolder()
{
    return qEnvironmentVariable("KIOSK_PRINT_JOBS");
}

// Runs a CUPS administration command on the test's print server; its output when it fails.
QString run(const QString &program, QStringList arguments)
{
    // The server is put in front first and "-h" then in front of it, so the command reads "-h
    // server ..." ahead of the caller's own options.
    arguments.prepend(server());
    arguments.prepend(QStringLiteral("-h"));
    QProcess process;
    process.start(program, arguments);
    // A command that cannot start, runs over 30 seconds, crashes or returns a nonzero code counts
    // as failed.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 %2 failed: %3")
            .arg(program, arguments.join(u' '), QString::fromLocal8Bit(process.readAllStandardError()));
    // Empty means success. Callers compare the result with QString(), so a failed check prints the
    // command and its error output.
    return QString();
}

QString addQueue(const QString &name)
{
    // The place of "-E" matters: after "-p" it enables the queue and lets it accept jobs, while
    // before it the option would ask for encryption.
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-v"),
                                           QStringLiteral("capture:") + jobFolder(), QStringLiteral("-E")});
}

QString removeQueue(const QString &name)
{
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name});
}

QString makeDefault(const QString &name)
{
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
}

QStringList queues()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-h"), server(), QStringLiteral("-e")});
    lpstat.waitForFinished(30000);
    return QString::fromLocal8Bit(lpstat.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// The queues the capture backend has printed to, one per job, in the order they came.
QStringList printedOn()
{
    QDir dir(jobFolder());
    QStringList names = dir.entryList({QStringLiteral("job-*.txt")}, QDir::Files);
    // Sorted by number: mid(4) drops "job-" and chopped(4) drops ".txt". By name, "job-10.txt"
    // would come before "job-2.txt".
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.mid(4).chopped(4).toInt() < b.mid(4).chopped(4).toInt();
    });
    QStringList list;
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A file without a "queue=" line adds nothing to the list, so a test that polls this
        // function goes on waiting until the line is there.
        for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
            if (line.startsWith(QLatin1String("queue=")))
                list << line.mid(6);
    }
    return list;
}

} // namespace

// Every test starts from a server without queues and an empty job folder, and adds the queues it
// needs before it starts the program.
class TestPrintNoDefault : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noDefaultPrinter_data();
    void noDefaultPrinter();
    void choiceWithOkStandsWithoutDefault();

private:
    void showReceipt();
    void clickPrint() { QTest::mouseClick(control<QWidget>(Form12, "btn1"), Qt::LeftButton); }
    std::unique_ptr<WorkDir> m_workDir;
};

void TestPrintNoDefault::initTestCase()
{
    // Both settings are checked before init() runs, because init() deletes the queues of this
    // server and the files in this folder. If a check fails here, Qt Test runs none of the tests.
    QVERIFY(server().endsWith(QLatin1String("cups.sock")));
    // An empty path would make QDir mean the current folder, and init() would then delete the
    // files there.
    QVERIFY2(!jobFolder().isEmpty(), "KIOSK_PRINT_JOBS names the print server's job folder");
}

void TestPrintNoDefault::init()
{
    for (const QString &queue : queues())
        QCOMPARE(removeQueue(queue), QString());
    QVERIFY(queues().isEmpty());
    QDir jobs(jobFolder());
    // Job files left by an earlier test would be counted by printedOn(). QDir::Hidden is needed to
    // list the dot files too.
    for (const QString &name : jobs.entryList(QDir::Files | QDir::Hidden))
        jobs.remove(name);
    m_workDir = std::make_unique<WorkDir>();
}

void TestPrintNoDefault::cleanup()
{
    // The program is stopped first, while its working folder still exists.
    stopKiosk();
    m_workDir.reset();
}

void TestPrintNoDefault::showReceipt()
{
    // The text is put straight into the receipt, so no order has to be made up first.
    control<QTextEdit>(Form12, "mmo1")->setPlainText(QStringLiteral("К оплате:       0 тенге\n"));
    showScreen(Form12);
    QVERIFY(QTest::qWaitForWindowExposed(Form12));
}

void TestPrintNoDefault::noDefaultPrinter_data()
{
    QTest::addColumn<QStringList>("printers");
    QTest::newRow("no printer at all") << QStringList();
    QTest::newRow("printers, none of them the default") << QStringList{"capture", "capture2"};
}

void TestPrintNoDefault::noDefaultPrinter()
{
    QFETCH(QStringList, printers);
    for (const QString &printer : printers)
        QCOMPARE(addQueue(printer), QString());
    // Checks the starting point as Qt sees it: the queues just added are there, and adding them
    // has made none of them the default.
    QCOMPARE(QPrinterInfo::availablePrinterNames().size(), printers.size());
    QVERIFY(QPrinterInfo::defaultPrinterName().isEmpty());

    startKiosk();
    showReceipt();
    DialogAnswerer answers;
    // Only the question gets an answer from the test; the error box after it still counts among
    // the dialogs seen, hence two.
    answers.pressButton(QStringLiteral("&Yes"));
    clickPrint();
    QTRY_COMPARE(answers.seen().size(), 2);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // The question first; then, instead of the print dialog, the error box.
    QCOMPARE(answers.seen().at(0).text, QStringLiteral("Вы хотите распечатать чек?"));
    const SeenDialog &error = answers.seen().at(1);
    // The class tells the error box from the print dialog, which would be seen as "QPrintDialog".
    QCOMPARE(error.className, QStringLiteral("QMessageBox"));
    QCOMPARE(error.title, applicationTitle());
    QCOMPARE(error.text, QStringLiteral("There is no default printer currently selected."));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(Form12->isVisible());

    // Asked again, the same: no default printer has turned up in between.
    answers.clear();
    answers.pressButton(QStringLiteral("&Yes"));
    clickPrint();
    QTRY_COMPARE(answers.seen().size(), 2);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(answers.seen().at(1).text, QStringLiteral("There is no default printer currently selected."));
    // Neither of the two attempts has sent a job.
    QCOMPARE(printedOn(), QStringList());
}

void TestPrintNoDefault::choiceWithOkStandsWithoutDefault()
{
    for (const QString &printer : {QStringLiteral("capture"), QStringLiteral("capture2")})
        QCOMPARE(addQueue(printer), QString());
    // With a default printer set, the print dialog opens at all; the choice below is deliberately
    // the other queue.
    QCOMPARE(makeDefault(QStringLiteral("capture")), QString());
    startKiosk();
    showReceipt();

    // The person chooses the second printer with OK.
    DialogAnswerer answers;
    answers.pressButton(QStringLiteral("&Yes"));
    // The answers are set up before the click in the order the dialogs come: first "Yes" to the
    // question, then this one for the print dialog.
    answers.act([](QWidget *dialog) {
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (!printers || !buttons || printers->findText(QStringLiteral("capture2")) < 0) {
            // The dialog is closed even when something in it is missing, so the test fails at the
            // wait for the job and does not hang in an open dialog.
            qobject_cast<QDialog *>(dialog)->reject();
            return;
        }
        printers->setCurrentIndex(printers->findText(QStringLiteral("capture2")));
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    clickPrint();
    // The job has to pass through the print server before its file appears, so the wait is longer
    // than the usual five seconds.
    QTRY_COMPARE_WITH_TIMEOUT(printedOn(), QStringList{QStringLiteral("capture2")}, 20000);

    // The system then loses its default printer: the choice stands, and the dialog opens on it.
    QCOMPARE(removeQueue(QStringLiteral("capture")), QString());
    QVERIFY(QPrinterInfo::defaultPrinterName().isEmpty());
    QString openedOn;
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act([&openedOn](QWidget *dialog) {
        // The selected printer is read before OK closes the dialog.
        if (auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers")))
            openedOn = printers->currentText();
        if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
            buttons->button(QDialogButtonBox::Ok)->click();
    });
    clickPrint();
    // The job files add up within a test, so the first job is still in the list beside the second.
    QTRY_COMPARE_WITH_TIMEOUT(printedOn(), (QStringList{QStringLiteral("capture2"), QStringLiteral("capture2")}),
                              20000);
    QCOMPARE(openedOn, QStringLiteral("capture2"));
    // Two questions and two print dialogs; an error box about the default printer would show up
    // here.
    QCOMPARE(answers.seen().size(), 4);
    QCOMPARE(answers.seen().at(3).className, QStringLiteral("QPrintDialog"));
}

KIOSK_TEST_MAIN(TestPrintNoDefault)
#include "tst_print_nodefault.moc"
