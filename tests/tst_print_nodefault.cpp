// Printing on a system without a default printer: the print server the test run starts
// for this has no printer at all, as on a freshly installed machine.
#include "testutil.h"

#include "Unit12.h"
#include "errors.h"

#include <QPrinterInfo>
#include <QTextEdit>

class TestPrintNoDefault : public QObject
{
    Q_OBJECT
private slots:
    void noDefaultPrinter();
};

void TestPrintNoDefault::noDefaultPrinter()
{
    QVERIFY(qEnvironmentVariable("CUPS_SERVER").endsWith(QLatin1String("cups.sock")));
    QVERIFY(QPrinterInfo::defaultPrinterName().isEmpty());

    WorkDir workDir;
    startKiosk();
    control<QTextEdit>(Form12, "mmo1")->setPlainText(QStringLiteral("К оплате:       0 тенге\n"));
    showScreen(Form12);
    QVERIFY(QTest::qWaitForWindowExposed(Form12));

    DialogAnswerer answers;
    answers.pressButton(QStringLiteral("&Yes"));
    QTest::mouseClick(control<QWidget>(Form12, "btn1"), Qt::LeftButton);
    QTRY_COMPARE(answers.seen().size(), 2);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // The question first; then, instead of the print dialog, the error box.
    QCOMPARE(answers.seen().at(0).text, QStringLiteral("Вы хотите распечатать чек?"));
    const SeenDialog &error = answers.seen().at(1);
    QCOMPARE(error.className, QStringLiteral("QMessageBox"));
    QCOMPARE(error.title, applicationTitle());
    QCOMPARE(error.text, QStringLiteral("There is no default printer currently selected."));
    QCOMPARE(error.icon, QMessageBox::Critical);
    QCOMPARE(error.buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(Form12->isVisible());

    // Asked again, the same: no printer has turned up in between.
    answers.clear();
    answers.pressButton(QStringLiteral("&Yes"));
    QTest::mouseClick(control<QWidget>(Form12, "btn1"), Qt::LeftButton);
    QTRY_COMPARE(answers.seen().size(), 2);
    QCOMPARE(answers.seen().at(1).text, QStringLiteral("There is no default printer currently selected."));
    stopKiosk();
}

KIOSK_TEST_MAIN(TestPrintNoDefault)
#include "tst_print_nodefault.moc"
