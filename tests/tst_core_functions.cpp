// The foundation's plain functions, without a window: the integer conversion of the bill's
// amounts, the error box's text, the application title, the first showing's place and the
// table of the categories.
#include "category.h"
#include "errors.h"
#include "navigation.h"
#include "strtoint.h"

#include <QSet>
#include <QTest>

#include <algorithm>

#include <limits>

// Feeds tables of inputs and exact results to the integer conversion, the error text, the title
// and the window placement, then checks the category table for repeats. Each slot ending in _data
// fills the rows for the slot it is named after, which Qt Test calls once per row; categoryTable()
// has no rows and runs once. The slots share no state, so none depends on another having run.
class TestCoreFunctions : public QObject
{
    Q_OBJECT
private slots:
    void integerConversion_data();
    void integerConversion();
    void errorBoxPeriod_data();
    void errorBoxPeriod();
    void applicationTitle_data();
    void applicationTitle();
    void firstShowPosition_data();
    void firstShowPosition();
    void categoryTable();
};

void TestCoreFunctions::integerConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<qint64>("value");

    const qint64 max = std::numeric_limits<qint32>::max();
    const qint64 min = std::numeric_limits<qint32>::min();
    // The two helpers keep the rows uniform. The 0 that fails() stores only fills the column:
    // integerConversion() does not compare the value when no conversion is expected.
    auto ok = [](const char *row, const QString &text, qint64 value) { QTest::newRow(row) << text << true << value; };
    auto fails = [](const char *row, const QString &text) { QTest::newRow(row) << text << false << qint64(0); };

    ok("zero", "0", 0);
    ok("digits", "1900", 1900);
    ok("leading spaces", "  700", 700);
    ok("leading zeros", "000700", 700);
    ok("plus sign", "+500", 500);
    ok("minus sign", "-500", -500);
    ok("spaces then sign", "   -42", -42);
    ok("minus zero", "-0", 0);
    ok("decimal maximum", "2147483647", max);
    ok("decimal minimum", "-2147483648", min);
    ok("maximum with leading zeros", "0002147483647", max);
    ok("dollar hex, upper case", "$FF", 255);
    ok("dollar hex, lower case", "$ff", 255);
    ok("x hex", "x1F", 31);
    ok("X hex", "X1f", 31);
    ok("0x hex", "0x10", 16);
    ok("0X hex", "0X7d0", 2000);
    // The sign stands before the prefix and applies to the finished number: $10 is 16, so the
    // result is -16. A sign after the prefix is refused further down.
    ok("negative hex", "-$10", -16);
    ok("spaces before hex", "  $A", 10);
    ok("hex maximum positive", "$7FFFFFFF", max);
    // Hex digits are taken as a 32-bit pattern, so $80000000 becomes -2147483648 and $FFFFFFFF
    // becomes -1. Decimal text is held to the signed range instead, and 2147483648 fails below.
    ok("hex top bit is the minimum", "$80000000", min);
    ok("hex all 32 bits is minus one", "$FFFFFFFF", -1);
    ok("hex with leading zeros", "0x000000FF", 255);

    fails("empty", "");
    fails("only spaces", "   ");
    // Blanks are skipped only in front; the same blank at the end makes the text invalid.
    fails("trailing space", "700 ");
    fails("leading tab", "\t700");
    fails("space after sign", "- 500");
    fails("two signs", "+-5");
    fails("sign alone", "-");
    fails("letters", "abc");
    fails("digits then letter", "12a");
    fails("decimal point", "1.5");
    fails("decimal comma", "1,5");
    fails("thousands separator", "1,000");
    fails("space separator", "1 000");
    fails("exponent", "7e3");
    fails("hex digits without prefix", "FF");
    fails("prefix alone, dollar", "$");
    fails("prefix alone, 0x", "0x");
    fails("sign after prefix", "$-1");
    fails("not a hex digit", "$G");
    fails("decimal one over the maximum", "2147483648");
    fails("decimal one under the minimum", "-2147483649");
    fails("far too long", "99999999999999999999");
    fails("hex over 32 bits", "$100000000");
    // The value is 4294967296, one more than 32 bits can hold. The leading zero is not the cause,
    // since 0x000000FF converts.
    fails("hex over 32 bits with zeros kept", "0x0100000000");
    // Unicode counts this character and the next row's as digits, so a general digit test would
    // let them through. Only 0 to 9 may convert.
    fails("arabic-indic digit", QString::fromUtf8("\u0663"));
    fails("full-width digit", QString::fromUtf8("\uFF17"));
    fails("currency after digits", "700тг");
}

void TestCoreFunctions::integerConversion()
{
    QFETCH(QString, text);
    QFETCH(bool, converts);
    QFETCH(qint64, value);

    const std::optional<qint32> got = tryStrToInt(text);
    // Comparing this first makes it valid to read *got below: a mismatch ends the test here.
    QCOMPARE(got.has_value(), converts);
    if (converts) {
        QCOMPARE(qint64(*got), value);
        QCOMPARE(qint64(StrToInt(text)), value);
        return;
    }
    // StrToInt() must throw for the same texts for which tryStrToInt() gives no value. Reaching
    // QFAIL means that it returned normally.
    try {
        StrToInt(text);
        QFAIL("StrToInt converted it");
    } catch (const EConvertError &e) {
        // The message quotes the text as it was given, without trimming, so "700 " keeps its blank
        // between the quotes.
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
    }
}

void TestCoreFunctions::errorBoxPeriod_data()
{
    // The rows fix which last characters get a period added: letters, digits, colon, question mark
    // and quote do, while period, exclamation mark, closing parenthesis, comma, hyphen and blank
    // do not.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Disk full"
                            << "Disk full.";
    QTest::newRow("digit") << "Error 5"
                           << "Error 5.";
    QTest::newRow("colon") << "Reason:"
                           << "Reason:.";
    QTest::newRow("question mark") << "Why?"
                                   << "Why?.";
    QTest::newRow("cyrillic letter") << "Ошибка"
                                     << "Ошибка.";
    QTest::newRow("quote") << "'x' is not a valid integer value"
                           << "'x' is not a valid integer value.";
    QTest::newRow("period") << "Resource not found."
                            << "Resource not found.";
    QTest::newRow("exclamation") << "Stop!"
                                 << "Stop!";
    QTest::newRow("parenthesis") << "(busy)"
                                 << "(busy)";
    QTest::newRow("comma") << "a,"
                           << "a,";
    QTest::newRow("hyphen") << "a-"
                            << "a-";
    QTest::newRow("trailing blank") << "Done "
                                    << "Done ";
    // An empty message has no last character to look at and must stay empty, not become a lone
    // period.
    QTest::newRow("empty") << ""
                           << "";
}

void TestCoreFunctions::errorBoxPeriod()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(errorBoxText(message), shown);
}

void TestCoreFunctions::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // The folder goes first, then everything from the first dot, and the letters after the first
    // become lower case: KIOSK.EXE gives KIOSK and then Kiosk.
    QTest::newRow("upper case with extension") << "C:/Salon/KIOSK.EXE"
                                               << "Kiosk";
    QTest::newRow("plain name") << "/opt/salon/Project1"
                                << "Project1";
    QTest::newRow("cut at the first dot") << "/opt/my.kiosk.bin"
                                          << "my";
    // The first letter is left as it is, not raised to upper case.
    QTest::newRow("first letter kept") << "/x/pROJECT"
                                       << "project";
    QTest::newRow("one letter") << "/x/A.out"
                                << "A";
}

void TestCoreFunctions::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(applicationTitleFor(path), title);
}

void TestCoreFunctions::firstShowPosition_data()
{
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QPoint>("place");
    // A window larger than the desktop goes to the top-left corner.
    QTest::newRow("larger than the desktop") << QSize(2000, 1200) << QRect(0, 0, 1920, 1080) << QPoint(0, 0);
    // The window is centred, and halves are dropped: (1366 - 613) / 2 = 376.5 gives 376, and (768
    // - 532) / 2 = 118. The larger window above would get -40 and -60 this way, and both are held
    // at 0.
    QTest::newRow("the bill on 1366 × 768") << QSize(613, 532) << QRect(0, 0, 1366, 768) << QPoint(376, 118);
}

void TestCoreFunctions::firstShowPosition()
{
    QFETCH(QSize, outer);
    QFETCH(QRect, desktop);
    QFETCH(QPoint, place);
    QCOMPARE(::firstShowPosition(outer, desktop), place);
}

// Each category's row is found by its category, and no two rows share a screen, a control
// or a place on the receipt; every chooser option opens a page of its own.
void TestCoreFunctions::categoryTable()
{
    QSet<QString> screens;
    QSet<QString> buttons;
    QSet<QString> fields;
    QSet<QString> holders;
    QSet<int> places;
    for (const CategoryInfo &info : categories()) {
        // Addresses are compared, so categoryInfo() must return a reference into the table itself.
        // Two rows with the same category would fail, as the lookup can return only one of them.
        QCOMPARE(&categoryInfo(info.category), &info);
        screens << QLatin1String(info.chooser) << QLatin1String(info.detail);
        buttons << QLatin1String(info.menuButton);
        fields << QLatin1String(info.billField);
        holders << QLatin1String(info.priceHolder);
        places << info.receiptPlace;
        // These sets start afresh for each category, because names such as rb1 and ts1 are used
        // again by other categories.
        QSet<QString> options;
        QSet<QString> pages;
        for (const ChooserOption &option : info.options) {
            options << QLatin1String(option.option);
            pages << QLatin1String(option.page);
        }
        QCOMPARE(options.size(), int(info.options.size()));
        QCOMPARE(pages.size(), int(info.options.size()));
    }
    const int count = int(categories().size());
    // Choosers and details share one set, so this also rules out a screen that is a chooser in one
    // row and a detail in another.
    QCOMPARE(screens.size(), 2 * count);
    QCOMPARE(buttons.size(), count);
    QCOMPARE(fields.size(), count);
    QCOMPARE(holders.size(), count);
    QCOMPARE(places.size(), count);
    // Together with the count of distinct places, the lowest being 0 and the highest count - 1
    // leaves no gaps: four different places from 0 to 3 can only be 0, 1, 2 and 3. The table must
    // have at least one row for these calls.
    QCOMPARE(*std::min_element(places.begin(), places.end()), 0);
    QCOMPARE(*std::max_element(places.begin(), places.end()), count - 1);
}

QTEST_APPLESS_MAIN(TestCoreFunctions)
#include "tst_core_functions.moc"
