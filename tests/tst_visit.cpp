// The road of one visit, driven through the real screens as a visitor would use them.
#include "testutil.h"

#include "Unit1.h"
#include "Unit10.h"
#include "Unit12.h"
#include "Unit2.h"
#include "Unit3.h"
#include "catalogue.h"
#include "widgets.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTextEdit>

class TestVisit : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { stopKiosk(); }
    void oneVisitFromMenuToReceipt();
};

namespace {
// Clicks a button as the mouse does: on its circle for a radio option, in the middle otherwise.
void click(QObject *screen, const char *name)
{
    auto *button = control<QAbstractButton>(screen, name);
    QVERIFY2(button, name);
    const QPoint at = qobject_cast<QRadioButton *>(button) ? QPoint(6, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, at);
}
} // namespace

void TestVisit::oneVisitFromMenuToReceipt()
{
    WorkDir dir;
    DialogAnswerer answerer;
    startKiosk();
    QVERIFY(answerer.seen().isEmpty());
    QVERIFY(Form1->isVisible());

    click(Form1, "btn3"); // "Прически"
    QVERIFY(Form2->isVisible());
    QVERIFY(!Form1->isVisible());

    click(Form2, "rb1"); // "Вечерние"
    QVERIFY(Form3->isVisible());
    QVERIFY(Form2->isVisible());
    QCOMPARE(control<QTabWidget>(Form3, "pgc1")->currentWidget()->objectName(), QStringLiteral("ts1"));

    click(Form3, "rb9"); // "1000"
    QVERIFY(control<QAbstractButton>(Form3, "rb9")->isChecked());
    QCOMPARE(priceHolder(Category::Hairstyles), 1000);

    click(Form3, "btn1"); // "<<"
    QCOMPARE(control<QLineEdit>(Form10, "edt1")->text(), QStringLiteral("1000"));
    QVERIFY(Form2->isVisible());
    QVERIFY(!Form3->isVisible());

    click(Form2, "btn1"); // "Меню"
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form2->isVisible());
    click(Form1, "btn7"); // "Счет"
    QVERIFY(Form10->isVisible());

    click(Form10, "btn2"); // "Считать"
    QCOMPARE(control<QLineEdit>(Form10, "edt5")->text(), QStringLiteral("1000"));

    click(Form10, "btn3"); // "Печать"
    QVERIFY(Form12->isVisible());
    QVERIFY(!Form10->isVisible());
    const QStringList expected{
        QString(48, QLatin1Char('-')),  QStringLiteral("        Салон красоты \"ЛАВЕНТИРА\""),
        QString(48, QLatin1Char('-')),  QStringLiteral("Прическа"),
        QStringLiteral("Цена: 1000тг"), QStringLiteral("      "),
        QString(44, QLatin1Char('-')),  QStringLiteral("К оплате:       1000 тенге"),
    };
    QCOMPARE(displayedLines(control<QTextEdit>(Form12, "mmo1")), expected);
    saveScreenshot(Form12, QStringLiteral("visit-receipt"));

    // The question, answered No: nothing is printed and the receipt stays.
    answerer.pressButton(QStringLiteral("&No"));
    click(Form12, "btn1");
    QTRY_COMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen().first().text, QStringLiteral("Вы хотите распечатать чек?"));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(displayedLines(control<QTextEdit>(Form12, "mmo1")), expected);

    click(Form12, "btn2"); // back to the menu
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form12->isVisible());
    // The bill keeps its fields.
    QCOMPARE(control<QLineEdit>(Form10, "edt1")->text(), QStringLiteral("1000"));
}

KIOSK_TEST_MAIN(TestVisit)
#include "tst_visit.moc"
