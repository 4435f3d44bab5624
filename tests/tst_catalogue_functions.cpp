// The catalogue's plain functions, without a window: a label's text as a screen reader
// speaks it.
#include "serviceaccess.h"

#include <QTest>

// Holds spokenText() from serviceaccess.h to a table of display texts, each with the exact string
// a screen reader should get. Qt Test runs spokenText_data() first to fill the rows, then calls
// the slot spokenText() once for each row. The expected strings have blanks and line breaks
// trimmed at both ends, and each run of them inside a text becomes one space.
class TestCatalogueFunctions : public QObject
{
    Q_OBJECT
private slots:
    void spokenText_data();
    void spokenText();
};

void TestCatalogueFunctions::spokenText_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");
    // The display texts of the catalogue that carry spaces and line breaks.
    QTest::newRow("two lines, leading spaces")
        << QStringLiteral("    Укладка\r\n длинных волос") << QStringLiteral("Укладка длинных волос");
    QTest::newRow("space before the line break")
        << QStringLiteral("Укладка \r\nкоротких волос") << QStringLiteral("Укладка коротких волос");
    QTest::newRow("trailing space") << QStringLiteral("Африканский ") << QStringLiteral("Африканский");
    QTest::newRow("trailing line break") << QStringLiteral("Каменный \r\n") << QStringLiteral("Каменный");
    QTest::newRow("duration with a line break") << QStringLiteral("25 минут\r\n") << QStringLiteral("25 минут");
    QTest::newRow("runs of spaces inside") << QStringLiteral("Гель   Колор") << QStringLiteral("Гель Колор");
    QTest::newRow("plain") << QStringLiteral("Омбре") << QStringLiteral("Омбре");
    // Blanks alone must leave nothing, not one space. QString() equals any empty string here, so
    // null and empty results both pass.
    QTest::newRow("only blanks") << QStringLiteral(" \r\n ") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestCatalogueFunctions::spokenText()
{
    QFETCH(QString, shown);
    QFETCH(QString, spoken);
    // The leading :: picks the free function; without it the name would mean this slot, which
    // takes no argument.
    QCOMPARE(::spokenText(shown), spoken);
}

QTEST_APPLESS_MAIN(TestCatalogueFunctions)
#include "tst_catalogue_functions.moc"
