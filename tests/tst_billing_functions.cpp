// The bill's plain functions, without a window: the receipt's lines from the categories'
// checked prices and the total, in the salon's format and in another.
#include "receipt.h"
#include "receiptexample.h"

#include <QTest>

#include <algorithm>

namespace {

const QString longRule(48, u'-');
// Eight spaces of indent and 25 characters of name, quotes included, make the 33 that
// fixedTextsCounted() checks.
const QString header = QStringLiteral("        Салон красоты \"ЛАВЕНТИРА\"");
const QString spacer(6, u' ');
const QString shortRule(44, u'-');

} // namespace

class TestBillingFunctions : public QObject
{
    Q_OBJECT
private slots:
    void fixedTextsCounted();
    void composedFromCategories_data();
    void composedFromCategories();
    void composedInAnotherFormat();
};

void TestBillingFunctions::fixedTextsCounted()
{
    // The receipt's own fixed lines, counted character by character.
    const QStringList lines = receiptLines({{QStringLiteral("Прическа"), {QStringLiteral("1900")}}}, "3900");
    // One category with one price gives eight lines: rule, header, rule, heading, price, spacer,
    // short rule, total. The total passed in is 3900 although the price is 1900, so the function
    // must print the total it is given and not add up the prices.
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.at(0).size(), 48);
    QCOMPARE(lines.at(0).count(u'-'), 48);
    QCOMPARE(lines.at(1).size(), 33);
    QVERIFY(lines.at(1).startsWith(QString(8, u' ') + QStringLiteral("Салон")));
    QCOMPARE(lines.at(2), lines.at(0));
    QCOMPARE(lines.at(5), QString(6, u' '));
    QCOMPARE(lines.at(6).size(), 44);
    QCOMPARE(lines.at(6).count(u'-'), 44);
    // "К оплате:" is 9 characters and 7 spaces follow, which puts the amount at index 16.
    QCOMPARE(lines.at(7).indexOf(QStringLiteral("3900")), 16);
    QCOMPARE(lines.at(7), QStringLiteral("К оплате:") + QString(7, u' ') + QStringLiteral("3900 тенге"));
}

void TestBillingFunctions::composedFromCategories_data()
{
    QTest::addColumn<QList<ReceiptCategory>>("categories");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QStringList>("lines");

    // A category without prices adds no line at all, not even its heading, so these four give the
    // same body as an empty list.
    const QList<ReceiptCategory> none{{"Прическа", {}}, {"Маникюр", {}}, {"Косметология", {}}, {"Массаж", {}}};
    QTest::newRow("worked example") << QList<ReceiptCategory>{{"Прическа", {"1900"}},
                                                              {"Маникюр", {}},
                                                              {"Косметология", {}},
                                                              {"Массаж", {"2000"}}}
                                    << "3900" << workedExampleReceipt();
    QTest::newRow("nothing checked, total 0")
        << none << "0" << QStringList{longRule, header, longRule, shortRule, QStringLiteral("К оплате:       0 тенге")};
    // An empty total keeps its place: the 7 padding spaces and the space before the currency stand
    // side by side, 8 in all.
    QTest::newRow("no categories at all")
        << QList<ReceiptCategory>{} << ""
        << QStringList{longRule, header, longRule, shortRule, QStringLiteral("К оплате:        тенге")};
    // Each price writes its own group of heading, price and spacer, so two prices in one category
    // make six lines and not one heading with two prices.
    QTest::newRow("heading repeated per option") << QList<ReceiptCategory>{{"Прическа", {"1900", "1000"}}} << "2900"
                                                 << QStringList{longRule,
                                                                header,
                                                                longRule,
                                                                QStringLiteral("Прическа"),
                                                                QStringLiteral("Цена: 1900тг"),
                                                                spacer,
                                                                QStringLiteral("Прическа"),
                                                                QStringLiteral("Цена: 1000тг"),
                                                                spacer,
                                                                shortRule,
                                                                QStringLiteral("К оплате:       2900 тенге")};
    // Nothing is trimmed or parsed as a number. The caption " 0600 " keeps its leading zero and
    // both spaces, and a total in words passes through with its trailing space.
    QTest::newRow("captions and total copied unchanged")
        << QList<ReceiptCategory>{{"Маникюр", {" 0600 "}}} << "сто, двадцать "
        << QStringList{longRule,
                       header,
                       longRule,
                       QStringLiteral("Маникюр"),
                       QStringLiteral("Цена:  0600 тг"),
                       spacer,
                       shortRule,
                       QStringLiteral("К оплате:       сто, двадцать  тенге")};
}

void TestBillingFunctions::composedFromCategories()
{
    QFETCH(QList<ReceiptCategory>, categories);
    QFETCH(QString, total);
    QFETCH(QStringList, lines);
    const QStringList got = receiptLines(categories, total);
    // Lines are compared before the counts, so a failure shows the first line that differs instead
    // of two bare sizes. The smaller count bounds the index when either list is shorter.
    for (qsizetype i = 0; i < std::min(got.size(), lines.size()); ++i)
        QCOMPARE(got.at(i), lines.at(i));
    QCOMPARE(got.size(), lines.size());
}

void TestBillingFunctions::composedInAnotherFormat()
{
    // Every width of the receipt comes from its format: here a narrower one, with a total
    // column that the words before it already pass.
    ReceiptFormat narrow;
    // Each width differs from the salon's, so a width fixed inside the function would show up in
    // the lines below.
    narrow.lineWidth = 30;
    narrow.shortRuleWidth = 26;
    narrow.headerIndent = 2;
    narrow.spacerWidth = 3;
    // The words before the amount take 9 characters and are already past column 4. The amount then
    // follows after a single space, "К оплате: 600 тенге", instead of running into the colon.
    narrow.totalColumn = 4;
    narrow.ruleCharacter = u'=';
    const QStringList lines = receiptLines({{QStringLiteral("Маникюр"), {QStringLiteral("600")}}}, "600", narrow);
    QCOMPARE(lines, (QStringList{QString(30, u'='), QStringLiteral("  Салон красоты \"ЛАВЕНТИРА\""), QString(30, u'='),
                                 QStringLiteral("Маникюр"), QStringLiteral("Цена: 600тг"), QString(3, u' '),
                                 QString(26, u'='), QStringLiteral("К оплате: 600 тенге")}));
    // The default format is the salon's receipt.
    QCOMPARE(receiptLines({{QStringLiteral("Маникюр"), {QStringLiteral("600")}}}, "600", ReceiptFormat()),
             receiptLines({{QStringLiteral("Маникюр"), {QStringLiteral("600")}}}, "600"));
    QCOMPARE(receiptLines({{"Прическа", {"1900"}}, {"Массаж", {"2000"}}}, "3900", ReceiptFormat()),
             workedExampleReceipt());
}

// This main creates no application object, so the functions tested here have to work without one.
QTEST_APPLESS_MAIN(TestBillingFunctions)
#include "tst_billing_functions.moc"
