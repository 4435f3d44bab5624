// The receipt text that "Печать" composes: its fixed lines, one block per checked price
// option in the order hairstyles, manicure, cosmetology, massage, and the total as typed.
#include "testutil.h"

#include "Unit1.h"
#include "Unit10.h"
#include "Unit12.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit9.h"
#include "receipt.h"
#include "widgets.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QXmlStreamReader>

#include <memory>

namespace {

// Lines are compared with these constants whole, so the 48 dashes here and the 44 of shortRule are
// part of what the tests fix: swapping the two makes blocksOf answer "bad frame".
const QString longRule(48, u'-');
const QString header = QStringLiteral("        Салон красоты \"ЛАВЕНТИРА\"");
const QString spacer(6, u' ');
const QString shortRule(44, u'-');

// The map is filled again on each call, so it holds the screens of the current start-up. A static
// map would keep the pointers of the first one, which are dead after stopKiosk. A name outside
// these four gives null.
Form *detailScreen(const QString &name)
{
    const QHash<QString, Form *> screens{{"Form3", Form3}, {"Form5", Form5}, {"Form7", Form7}, {"Form9", Form9}};
    return screens.value(name);
}

// Null when the screen has no button of that name, which the looping tests check before use. The
// screen name itself must be one that detailScreen knows, because findChild is called on its
// result without a check.
QAbstractButton *option(const QString &screen, const QString &name)
{
    return detailScreen(screen)->findChild<QAbstractButton *>(name);
}

// toPlainText separates paragraphs with '\n', so callers can split on it whatever the platform.
QString receiptText()
{
    return control<QTextEdit>(Form12, "mmo1")->toPlainText();
}

// The listed blocks as "heading price" pairs, after checking the frame around them.
QStringList blocksOf(const QStringList &lines, const QString &total)
{
    // Trouble is returned as a one-element list that names it, so a caller's QCOMPARE prints the
    // reason in place of the blocks.
    QStringList blocks;
    // Five lines are fixed: three at the top, the short rule and the total. Each block adds three,
    // so 11 lines pass as two blocks while 12 leave a remainder of 1. The size test comes first
    // and keeps the at() calls below in range.
    if (lines.size() < 5 || (lines.size() - 5) % 3 != 0)
        return {QStringLiteral("bad line count %1").arg(lines.size())};
    if (lines.mid(0, 3) != QStringList{longRule, header, longRule} || lines.at(lines.size() - 2) != shortRule ||
        lines.last() != QStringLiteral("К оплате:       ") + total + QStringLiteral(" тенге"))
        return {QStringLiteral("bad frame")};
    // Blocks start after the three top lines. With 11 lines the loop visits 3 and 6 and stops at
    // 9, since 9 + 2 is not below 11; with 5 lines it never runs.
    for (qsizetype at = 3; at + 2 < lines.size(); at += 3) {
        const QString price = lines.at(at + 1);
        if (!price.startsWith(QStringLiteral("Цена: ")) || !price.endsWith(QStringLiteral("тг")) ||
            lines.at(at + 2) != spacer)
            return {QStringLiteral("bad block at %1").arg(at)};
        // "Цена: " is six characters and "тг" two, so "Цена: 1900тг" under the heading "Прическа"
        // becomes "Прическа 1900". The checks above guarantee that both parts are there to cut
        // off.
        blocks << lines.at(at) + u' ' + price.mid(6).chopped(2);
    }
    return blocks;
}

// The price options (name, caption) that a screen definition file holds, in file order.
QList<QPair<QString, QString>> priceOptionsOfDefinition(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty list, the same answer as malformed XML; the
    // caller treats an empty list as a failure.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QPair<QString, QString>> options;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        // Elements that fail this test are passed over one token at a time, not skipped whole, so
        // options nested inside tab pages or other containers are still reached.
        if (!xml.isStartElement() || xml.name() != QLatin1String("widget") ||
            xml.attributes().value("class") != QLatin1String("RadioOption") ||
            !xml.attributes().value("name").startsWith(QLatin1String("rb")))
            continue;
        // Copied into a string before the reader moves on, because the attributes belong to the
        // current element only.
        const QString name = xml.attributes().value("name").toString();
        QString caption;
        // Walks the direct children of the option and ends at its closing tag, which leaves the
        // outer loop ready for the next element.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("property") && xml.attributes().value("name") == QLatin1String("text") &&
                xml.readNextStartElement()) {
                // For a text property holding a string element with 1900, readElementText consumes
                // up to the end of the string element, and the skip then leaves the property.
                // Without that skip the loop would take the property's end for the option's end.
                caption = xml.readElementText();
                xml.skipCurrentElement();
            } else {
                xml.skipCurrentElement();
            }
        }
        // An option without a text property is still listed, with an empty caption, so it cannot
        // drop out of the comparison unnoticed.
        options.append({name, caption});
    }
    // A parse error throws away what was read so far: a partial list would let the test pass on
    // only some of the options.
    return xml.hasError() ? QList<QPair<QString, QString>>{} : options;
}

} // namespace

// Each test calls startFresh itself, and QtTest runs cleanup after every test function and every
// data row, failed ones included, so no checked option carries over from one row to the next.
class TestReceiptText : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void workedExampleThroughTheScreens();
    void receiptFromCheckedOptions_data();
    void receiptFromCheckedOptions();
    void composingTwiceGivesTheSameLines();
    void receiptKnowsEveryOptionOfTheDefinitions_data();
    void receiptKnowsEveryOptionOfTheDefinitions();

private:
    void startFresh();
    void compose();
    // Both helpers are members, not locals, so that they live until cleanup has stopped the
    // program.
    std::unique_ptr<WorkDir> m_dir;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

// The working directory and the dialog answerer have to exist before startKiosk, because start-up
// reads its files and may open boxes.
void TestReceiptText::startFresh()
{
    // Every option starts unchecked only in a fresh start-up.
    m_dir = std::make_unique<WorkDir>();
    m_answerer = std::make_unique<DialogAnswerer>();
    startKiosk();
    // Drops what start-up recorded, so the later checks for zero dialogs count only those of the
    // test itself.
    m_answerer->clear();
}

// Takes things down in the reverse order of startFresh: the program stops while its directory and
// the answerer still exist.
void TestReceiptText::cleanup()
{
    stopKiosk();
    m_answerer.reset();
    m_dir.reset();
}

// The click goes to Form10, so callers bring that screen up first, by the menu's btn7 or by
// showScreen.
void TestReceiptText::compose()
{
    QTest::mouseClick(control<SpeedButton>(Form10, "btn3"), Qt::LeftButton);
}

void TestReceiptText::workedExampleThroughTheScreens()
{
    startFresh();
    // Hairstyles: "Греческие" opens ts3, where rb1 is "1900"; back with that page's "<<".
    QTest::mouseClick(control<SpeedButton>(Form1, "btn3"), Qt::LeftButton);
    QTest::mouseClick(control<QAbstractButton>(Form2, "rb3"), Qt::LeftButton);
    QVERIFY(Form3->isVisible());
    QTest::mouseClick(option("Form3", "rb1"), Qt::LeftButton);
    QTest::mouseClick(control<QAbstractButton>(Form3, "btn3"), Qt::LeftButton);
    QVERIFY(!Form3->isVisible());
    QTest::mouseClick(control<QAbstractButton>(Form2, "btn1"), Qt::LeftButton);
    // Massage: "Лечебный" opens ts3, where rb2 is "2000".
    QTest::mouseClick(control<SpeedButton>(Form1, "btn5"), Qt::LeftButton);
    QTest::mouseClick(control<QAbstractButton>(Form6, "rb3"), Qt::LeftButton);
    QVERIFY(Form7->isVisible());
    QTest::mouseClick(option("Form7", "rb2"), Qt::LeftButton);
    QTest::mouseClick(control<QAbstractButton>(Form7, "btn2"), Qt::LeftButton);
    QTest::mouseClick(control<QAbstractButton>(Form6, "btn1"), Qt::LeftButton);
    // The bill: "Считать", then "Печать".
    QTest::mouseClick(control<SpeedButton>(Form1, "btn7"), Qt::LeftButton);
    QVERIFY(Form10->isVisible());
    // The prices of the checked options are already in their fields before btn2 is clicked; that
    // click fills the total, 1900 + 2000 = 3900.
    QCOMPARE(control<QLineEdit>(Form10, "edt1")->text(), QStringLiteral("1900"));
    QCOMPARE(control<QLineEdit>(Form10, "edt3")->text(), QStringLiteral("2000"));
    QTest::mouseClick(control<QPushButton>(Form10, "btn2"), Qt::LeftButton);
    QCOMPARE(control<QLineEdit>(Form10, "edt5")->text(), QStringLiteral("3900"));
    compose();

    QVERIFY(Form12->isVisible());
    QVERIFY(!Form10->isVisible());
    const QString text = receiptText();
    QVERIFY(text.endsWith(u'\n'));
    // The closing line break is cut off first, otherwise split would add an empty twelfth line.
    const QStringList lines = text.chopped(1).split(u'\n');
    // Stops at the shorter list, which keeps at() in range and reports a wrong line by its content
    // before the count is checked. The count is 5 fixed lines plus 3 for each of two services, 11.
    for (qsizetype i = 0; i < std::min(lines.size(), workedExampleReceipt().size()); ++i)
        QCOMPARE(lines.at(i), workedExampleReceipt().at(i));
    QCOMPARE(lines.size(), 11);
    QCOMPARE(m_answerer->seen().size(), 0);
    saveScreenshot(Form12, QStringLiteral("receipt_worked_example"));
}

void TestReceiptText::receiptFromCheckedOptions_data()
{
    // An empty total means that edt5 is left alone, and the receipt is then expected to show "0".
    QTest::addColumn<QStringList>("checks"); // "FormN rbK" in the order they are clicked
    QTest::addColumn<QString>("total");      // typed into edt5 when not empty
    QTest::addColumn<QStringList>("blocks"); // "heading price", in receipt order

    QTest::newRow("no option: 5 lines") << QStringList{} << QString() << QStringList{};
    // Options on different tab pages can be checked together. rb9 is clicked first, yet the 1900
    // of rb1 leads: the order comes from the screen, not from the clicks.
    QTest::newRow("third tab before first tab")
        << QStringList{"Form3 rb9", "Form3 rb1"} << QString() << QStringList{"Прическа 1900", "Прическа 1000"};
    QTest::newRow("cosmetology before massage")
        << QStringList{"Form7 rb5", "Form9 rb7"} << QString() << QStringList{"Косметология 700", "Массаж 2400"};
    // Equal headings and prices are not merged; two services at 2000 give two blocks.
    QTest::newRow("same caption, separate services")
        << QStringList{"Form5 rb12", "Form5 rb7"} << QString() << QStringList{"Маникюр 2000", "Маникюр 2000"};
    // Both options share a page, so checking rb11 unchecks rb9 and only the 1200 remains.
    QTest::newRow("later option of a tab page replaces the earlier")
        << QStringList{"Form3 rb9", "Form3 rb11"} << QString() << QStringList{"Прическа 1200"};
    // The total is copied as text, so even words that are no number must come through unchanged.
    QTest::newRow("total edited by hand")
        << QStringList{"Form9 rb4"} << "сто тенге?" << QStringList{"Косметология 7000"};
    // Three options from each of the four screens, clicked in mixed order: 5 + 3 * 12 = 41 lines.
    QTest::newRow("one on every tab page: 41 lines")
        << QStringList{"Form7 rb6", "Form9 rb9", "Form5 rb10", "Form3 rb12", "Form7 rb1", "Form9 rb1",
                       "Form5 rb1", "Form3 rb4", "Form7 rb3",  "Form9 rb6",  "Form5 rb8", "Form3 rb5"}
        << QString() << QStringList{"Прическа 2500",    "Прическа 1400", "Прическа 900",      "Маникюр 2000",
                                    "Маникюр 1700",     "Маникюр 2000",  "Косметология 2000", "Косметология 5500",
                                    "Косметология 900", "Массаж 2500",   "Массаж 1500",       "Массаж 2600"};
}

void TestReceiptText::receiptFromCheckedOptions()
{
    QFETCH(QStringList, checks);
    QFETCH(QString, total);
    QFETCH(QStringList, blocks);
    startFresh();

    for (const QString &check : checks) {
        // "Form3 rb9" splits at the blank into the screen "Form3" and the option "rb9".
        QAbstractButton *rb = option(check.section(u' ', 0, 0), check.section(u' ', 1, 1));
        QVERIFY2(rb, qPrintable(check));
        // click() works on a button whose screen is not on view, which a simulated mouse click is
        // not meant for.
        rb->click();
        QVERIFY(rb->isChecked());
    }
    showScreen(Form10);
    auto *edt5 = control<QLineEdit>(Form10, "edt5");
    if (!total.isEmpty()) {
        QTest::mouseClick(edt5, Qt::LeftButton);
        // Selects the present text, so the first typed character replaces it.
        QTest::keyClick(edt5, Qt::Key_A, Qt::ControlModifier);
        // The char-based key calls of QTest cannot carry Cyrillic letters, so each character is
        // sent as the text of an unknown key.
        for (const QChar c : total)
            QTest::sendKeyEvent(QTest::Click, edt5, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(edt5->text(), total);
    }
    QStringList fields;
    for (int n = 1; n <= 5; ++n)
        fields << control<QLineEdit>(Form10, qPrintable(QStringLiteral("edt%1").arg(n)))->text();
    // The states are recorded, not assumed to be true: in the row where rb11 replaces rb9, the
    // first entry is false.
    QList<bool> checked;
    for (const QString &check : checks)
        checked << option(check.section(u' ', 0, 0), check.section(u' ', 1, 1))->isChecked();
    // Old text shows whether composing replaces or appends: appended to it, a receipt without
    // options would have 7 lines, not 5.
    control<QTextEdit>(Form12, "mmo1")->setPlainText(QStringLiteral("left over\nfrom before\n"));

    compose();
    QVERIFY(Form12->isVisible());
    QVERIFY(!Form10->isVisible());
    const QString text = receiptText();
    QVERIFY(text.endsWith(u'\n'));
    const QStringList lines = text.chopped(1).split(u'\n');
    QCOMPARE(lines.size(), 5 + 3 * blocks.size());
    QCOMPARE(blocksOf(lines, total.isEmpty() ? QStringLiteral("0") : total), blocks);

    // Composing changes neither the options nor the bill.
    for (qsizetype i = 0; i < checks.size(); ++i)
        QCOMPARE(option(checks.at(i).section(u' ', 0, 0), checks.at(i).section(u' ', 1, 1))->isChecked(),
                 checked.at(i));
    for (int n = 1; n <= 5; ++n)
        QCOMPARE(control<QLineEdit>(Form10, qPrintable(QStringLiteral("edt%1").arg(n)))->text(), fields.at(n - 1));
    QCOMPARE(m_answerer->seen().size(), 0);
}

void TestReceiptText::composingTwiceGivesTheSameLines()
{
    startFresh();
    option("Form3", "rb1")->click();
    option("Form9", "rb8")->click();
    showScreen(Form10);
    compose();
    const QString first = receiptText();

    // An edit in the box, a visit to the menu and back to the bill: the next receipt is new.
    auto *mmo1 = control<QTextEdit>(Form12, "mmo1");
    // A text edit takes mouse events on its viewport, while the keys go to the edit itself.
    QTest::mouseClick(mmo1->viewport(), Qt::LeftButton);
    QTest::keyClicks(mmo1, "edited by hand");
    // Proves that the typing reached the box; without it the final comparison could pass with
    // nothing ever edited.
    QVERIFY(receiptText() != first);
    QTest::mouseClick(control<SpeedButton>(Form12, "btn2"), Qt::LeftButton);
    QVERIFY(Form1->isVisible());
    QTest::mouseClick(control<SpeedButton>(Form1, "btn7"), Qt::LeftButton);
    compose();
    QCOMPARE(receiptText(), first);
    // The total is "0" because btn2 on the bill is never clicked here, although two options are
    // checked.
    QCOMPARE(blocksOf(first.chopped(1).split(u'\n'), QStringLiteral("0")),
             (QStringList{"Прическа 1900", "Косметология 800"}));
}

void TestReceiptText::receiptKnowsEveryOptionOfTheDefinitions_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("heading");
    QTest::newRow("hairstyles") << "Form3"
                                << "catalogue/Unit3.ui"
                                << "Прическа";
    QTest::newRow("manicure") << "Form5"
                              << "catalogue/Unit5.ui"
                              << "Маникюр";
    QTest::newRow("massage") << "Form7"
                             << "catalogue/Unit7.ui"
                             << "Массаж";
    QTest::newRow("cosmetology") << "Form9"
                                 << "catalogue/Unit9.ui"
                                 << "Косметология";
}

// Every price option that a detail screen's definition holds is listed by the receipt when
// it is checked: adding an option to a definition is all a new service needs.
void TestReceiptText::receiptKnowsEveryOptionOfTheDefinitions()
{
    QFETCH(QString, screen);
    QFETCH(QString, definition);
    QFETCH(QString, heading);
    const QList<QPair<QString, QString>> options =
        priceOptionsOfDefinition(QStringLiteral(KIOSK_SOURCE_DIR "/") + definition);
    // Guards against an empty run: with no options both sides of the last comparison would be 0.
    QVERIFY2(!options.isEmpty(), qPrintable(definition));
    startFresh();

    int listed = 0;
    for (const auto &[name, caption] : options) {
        // This option alone is checked on the screen.
        for (const auto &other : options) {
            QAbstractButton *rb = option(screen, other.first);
            QVERIFY2(rb, qPrintable(other.first));
            // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is
            // lifted while the state is set and put back afterwards.
            rb->setAutoExclusive(false);
            rb->setChecked(other.first == name);
            rb->setAutoExclusive(true);
        }
        for (const ReceiptCategory &category : checkedPriceOptions()) {
            // The matching category must hold this one caption and nothing else; the other
            // categories must be empty.
            if (category.heading == heading && category.prices == QStringList{caption})
                ++listed;
            else
                QVERIFY2(category.prices.isEmpty(), qPrintable(category.heading + u' ' + name));
        }
    }
    // An option the receipt does not know leaves all categories empty and trips no check inside
    // the loop; only this count, one hit per option, reveals it.
    QCOMPARE(listed, options.size());
}

// The include below brings in the meta-object code, needed here because the Q_OBJECT class is
// defined in a .cpp file.
KIOSK_TEST_MAIN(TestReceiptText)
#include "tst_receipt_text.moc"
