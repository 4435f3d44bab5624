// The plain-text layout of a print job, with a printer of known metrics: a page 100 pixels
// wide and 200 high, every character 10 wide except "W" (150, wider than the page), drawn
// text 12 high (so a written line is 14), a character cell 15 high, tab stops every 80; and
// the length of the page a job takes on the printer's paper. No window, no printer.
#include "printlayout.h"

#include <QTest>

namespace {

// Round metrics let every expected position be worked out by hand: ten ordinary characters fill
// the width exactly, and a written line moves the next one down by 12 + 2 = 14.
PrintMetrics testPrinter()
{
    PrintMetrics m;
    m.pageWidth = 100;
    m.pageHeight = 200;
    m.textHeight = 12;
    m.cellHeight = 15;
    m.averageCharWidth = 10;
    // The width is a plain sum over the characters, so the widths of two parts add up to that of
    // the whole: "abc" is 30, "aW" is 160.
    m.textWidth = [](QStringView text) {
        int width = 0;
        for (QChar c : text)
            width += c == u'W' ? 150 : 10;
        return width;
    };
    return m;
}

// "page x y text" for every piece, pages counted from 1.
QStringList describe(const QList<PrintedPage> &pages)
{
    // An empty page adds no entry here, so a test that cares about one has to compare the number
    // of pages as well. The text comes last in an entry, which keeps its leading and trailing
    // spaces visible in the comparison.
    QStringList pieces;
    for (qsizetype page = 0; page < pages.size(); ++page) {
        for (const PrintedText &piece : pages.at(page))
            pieces << QStringLiteral("%1 %2 %3 %4").arg(page + 1).arg(piece.x).arg(piece.y).arg(piece.text);
    }
    return pieces;
}

QStringList repeated(const QString &line, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << line;
    return lines;
}

} // namespace

// Qt Test pairs each slot with the "_data" slot of the same name and runs it once per row, so a
// new case is usually just a new row.
class TestPrintLayout : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void pagesStartAtTheTop();
    void otherRuleCharacter();
    void textDepth_data();
    void textDepth();
    void pageLength_data();
    void pageLength();
};

// A row holds the input lines, the expected pieces as describe() writes them, and the page count.
void TestPrintLayout::layout_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<int>("pages");

    QTest::newRow("no lines: one empty page") << QStringList() << QStringList() << 1;
    QTest::newRow("lines go down by text height + 2")
        << QStringList{"abc", "de"} << QStringList{"1 0 0 abc", "1 0 14 de"} << 1;
    // Ten characters are 100 wide, the same as the page, so the limit itself still fits.
    QTest::newRow("a line that just fits stays whole")
        << QStringList{"abcdefghij", "k"} << QStringList{"1 0 0 abcdefghij", "1 0 14 k"} << 1;
    // 25 letters split into 10, 10 and 5, and "z" follows three rows down, at 3 * 14 = 42.
    QTest::newRow("a wider line is cut after the last character that fits")
        << QStringList{"abcdefghijklmnopqrstuvwxy", "z"}
        << QStringList{"1 0 0 abcdefghij", "1 0 14 klmnopqrst", "1 0 28 uvwxy", "1 0 42 z"} << 1;
    // "a" ends at 14 and the empty line adds 15, which puts "b" at 29.
    QTest::newRow("an empty line goes down by the cell height")
        << QStringList{"a", "", "b"} << QStringList{"1 0 0 a", "1 0 29 b"} << 1;
    // Three spaces are not an empty line: they give a piece of their own and move down by 14, so
    // "b" is at 28 and not 29.
    QTest::newRow("spaces are text drawn on the line")
        << QStringList{"a", "   ", "b"} << QStringList{"1 0 0 a", "1 0 14    ", "1 0 28 b"} << 1;
    QTest::newRow("tab moves to the next stop") << QStringList{"a\tb"} << QStringList{"1 0 0 a", "1 80 0 b"} << 1;
    QTest::newRow("tab at the line start") << QStringList{"\tb"} << QStringList{"1 80 0 b"} << 1;
    // Eight characters end at 80, which is itself a stop. The next stop, 160, is past the edge at
    // 100, so "b" goes to the left of a new line.
    QTest::newRow("tab on a stop moves to the following one, here beyond the edge: new line")
        << QStringList{"abcdefgh\tb", "c"} << QStringList{"1 0 0 abcdefgh", "1 0 14 b", "1 0 28 c"} << 1;
    // The tab leaves 20 of the width and "abc" needs 30. Nothing has been written on the line yet,
    // so it goes down by the cell height, 15, and not by 14.
    QTest::newRow("text after a tab that does not fit starts the next line")
        << QStringList{"\tabc"} << QStringList{"1 0 15 abc"} << 1;
    // Twelve letters are too wide even for a full line, so the word is cut after ten: the first
    // row is at 15, the second at 15 + 14 = 29.
    QTest::newRow("a word after a tab that fits nowhere is broken at the left edge")
        << QStringList{"\tabcdefghijkl"} << QStringList{"1 0 15 abcdefghij", "1 0 29 kl"} << 1;
    QTest::newRow("a tab alone gives the line no height") << QStringList{"\t", "a"} << QStringList{"1 0 15 a"} << 1;
    QTest::newRow("form feed starts a new page at its top")
        << QStringList{"ab\fcd", "e"} << QStringList{"1 0 0 ab", "2 0 0 cd", "2 0 14 e"} << 2;
    // The form feed goes to the top of page 2, and what is left of its line is empty and takes 15,
    // so "b" is at 15.
    QTest::newRow("form feed as a line of its own")
        << QStringList{"a", "\f", "b"} << QStringList{"1 0 0 a", "2 0 15 b"} << 2;
    // "\r\n" is one break. Counted as two, it would add an empty line and put "b" at 29.
    QTest::newRow("line break inside a line ends the line")
        << QStringList{"a\r\nb"} << QStringList{"1 0 0 a", "1 0 14 b"} << 1;
    QTest::newRow("a wider line wraps after its last space that fits")
        << QStringList{"abc defg hijk", "l"} << QStringList{"1 0 0 abc defg", "1 0 14 hijk", "1 0 28 l"} << 1;
    QTest::newRow("a space just past the edge is the break")
        << QStringList{"abcdefghij klm"} << QStringList{"1 0 0 abcdefghij", "1 0 14 klm"} << 1;
    // The spaces belong to neither piece: "ab" has none at its end, and the next row starts at the
    // left edge with the word.
    QTest::newRow("the spaces at a break go with it")
        << QStringList{"ab    cdefghij"} << QStringList{"1 0 0 ab", "1 0 14 cdefghij"} << 1;
    QTest::newRow("spaces past the edge at the end of a line hang there")
        << QStringList{"abcdefghij   ", "k"} << QStringList{"1 0 0 abcdefghij", "1 0 14 k"} << 1;
    // The long word does not fill up the row of "ab"; it starts a row of its own and only there is
    // cut, after ten letters.
    QTest::newRow("a word wider than the line is broken inside it")
        << QStringList{"ab cdefghijklmn"} << QStringList{"1 0 0 ab", "1 0 14 cdefghijkl", "1 0 28 mn"} << 1;
    QTest::newRow("a long text wraps over several lines")
        << QStringList{"one two three four five six"}
        << QStringList{"1 0 0 one two", "1 0 14 three four", "1 0 28 five six"} << 1;
    // The three characters too many are dropped, not wrapped, so "a" follows at 14.
    QTest::newRow("a rule wider than the page is shortened to the page")
        << QStringList{QString(13, u'-'), "a"} << QStringList{"1 0 0 " + QString(10, u'-'), "1 0 14 a"} << 1;
    QTest::newRow("a rule that fits stays as it is")
        << QStringList{QString(7, u'-')} << QStringList{"1 0 0 " + QString(7, u'-')} << 1;
    QTest::newRow("a rule with other text wraps as text")
        << QStringList{QString(8, u'-') + " " + QString(4, u'-')}
        << QStringList{"1 0 0 " + QString(8, u'-'), "1 0 14 " + QString(4, u'-')} << 1;
    // Four spaces and eight letters are 120 wide; giving up two spaces brings the line to exactly
    // 100.
    QTest::newRow("an indent gives way as far as the line then fits")
        << QStringList{"    abcdefgh"} << QStringList{"1 0 0   abcdefgh"} << 1;
    // Without its indent the line would still be 120 wide, so all three spaces stay and the break
    // falls at the space between the words.
    QTest::newRow("an indent that is not enough stays, and the line wraps")
        << QStringList{"   abcd efghijk"} << QStringList{"1 0 0    abcd", "1 0 14 efghijk"} << 1;
    QTest::newRow("an indent gives way entirely if the line then fits")
        << QStringList{"   abcdefghij"} << QStringList{"1 0 0 abcdefghij"} << 1;
    // Eleven letters do not fit even without the indent. A break after the indent would leave a
    // blank row, so the word is cut where the row is full: three spaces and seven letters.
    QTest::newRow("an indent alone is no place to wrap")
        << QStringList{"   abcdefghijk"} << QStringList{"1 0 0    abcdefg", "1 0 14 hijk"} << 1;
    // No cut can make "W" fit, so it is placed at the left edge all the same; after "a" it first
    // moves to a new row.
    QTest::newRow("a character wider than the page still goes at the left edge")
        << QStringList{"W", "aW"} << QStringList{"1 0 0 W", "1 0 14 a", "1 0 28 W"} << 1;
    // Two written lines end at 28, and two empty ones add 30: "c" is at 58.
    QTest::newRow("text height counts, not the cell, on written lines")
        << QStringList{"a", "b", "", "", "c"} << QStringList{"1 0 0 a", "1 0 14 b", "1 0 58 c"} << 1;

    // Page break: after a written line the new position must not lie lower than
    // 200 - 2 * 14 = 172; twelve lines end at 168, the thirteenth at 182.
    QStringList thirteen;
    // The thirteen rows start at 0, 14 and so on down to 168; the cases below reuse this list.
    for (int i = 0; i < 13; ++i)
        thirteen << QStringLiteral("1 0 %1 x").arg(i * 14);
    QTest::newRow("page break after the line that ends below the limit")
        << (repeated("x", 13) << "y") << (QStringList(thirteen) << "2 0 0 y") << 2;
    // The break comes right after the thirteenth line, before it is known whether more text
    // follows. Only the page count shows the empty second page.
    QTest::newRow("the last line past the limit leaves an empty page") << repeated("x", 13) << thirteen << 2;
    QTest::newRow("twelve lines stay on one page") << repeated("x", 12) << thirteen.mid(0, 12) << 1;
    // The first part of the cut line is the thirteenth row, at 168, so the break falls between the
    // two parts.
    QTest::newRow("the rest of a cut line goes on the next page") << (repeated("x", 12) << "abcdefghijkl")
                                                                  << (thirteen.mid(0, 12) << "1 0 168 abcdefghij"
                                                                                          << "2 0 0 kl")
                                                                  << 2;
    // Empty lines only need to stay within the page: thirteen of them end at 195.
    QTest::newRow("empty lines fill the page to its bottom")
        << (repeated("", 13) << "y") << QStringList{"1 0 195 y"} << 2;
    // Fourteen empty lines would end at 210, past 200. The overshoot is not carried over: "y"
    // starts page 2 at 0.
    QTest::newRow("an empty line past the bottom starts a new page")
        << (repeated("", 14) << "y") << QStringList{"2 0 0 y"} << 2;
}

void TestPrintLayout::layout()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, pieces);
    QFETCH(int, pages);

    const QList<PrintedPage> result = layoutPrintedText(lines, testPrinter());
    QCOMPARE(describe(result), pieces);
    QCOMPARE(result.size(), pages);
}

void TestPrintLayout::pagesStartAtTheTop()
{
    // A long text: every page begins at the top, and the lines continue in order.
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("line %1").arg(i);
    const QList<PrintedPage> pages = layoutPrintedText(lines, testPrinter());
    QCOMPARE(pages.size(), 4);
    QStringList printed;
    for (const PrintedPage &page : pages) {
        // This has to come before first(), which must not be called on an empty list.
        QVERIFY(!page.isEmpty());
        QCOMPARE(page.first().y, 0);
        for (const PrintedText &piece : page)
            printed << piece.text;
    }
    QCOMPARE(printed, lines);
}

void TestPrintLayout::otherRuleCharacter()
{
    // The rule that is shortened is the format's.
    ReceiptFormat format;
    format.ruleCharacter = u'=';
    // With "=" as the rule character, thirteen dashes are an ordinary wide word, cut into ten and
    // three, while the "=" line is shortened to ten.
    QCOMPARE(describe(layoutPrintedText({QString(13, u'='), QString(13, u'-')}, testPrinter(), format)),
             (QStringList{"1 0 0 " + QString(10, u'='), "1 0 14 " + QString(10, u'-'), "1 0 28 ---"}));
}

void TestPrintLayout::textDepth_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("depth");
    QTest::newRow("nothing written: one character cell") << QStringList() << 15;
    QTest::newRow("empty lines only: one character cell") << QStringList{"", ""} << 15;
    QTest::newRow("one line: its height") << QStringList{"a"} << 14;
    QTest::newRow("down to the last written line") << QStringList{"a", "", "b", ""} << 15 + 14 + 14;
    QTest::newRow("a wrapped line counts its rows") << QStringList{"abc defg hijk"} << 28;
    // Thirteen lines fill the first page down to 182, the second holds one.
    QTest::newRow("the deepest page counts") << repeated("x", 14) << 182;
}

void TestPrintLayout::textDepth()
{
    QFETCH(QStringList, lines);
    QFETCH(int, depth);
    // The leading "::" is needed: inside the class, the plain name means the test slot and hides
    // the function under test.
    QCOMPARE(::textDepth(layoutPrintedText(lines, testPrinter()), testPrinter()), depth);
}

void TestPrintLayout::pageLength_data()
{
    QTest::addColumn<QSizeF>("paper"); // in millimetres
    QTest::addColumn<bool>("anyLength");
    QTest::addColumn<qreal>("depth");  // of the text, in points
    QTest::addColumn<qreal>("length"); // of the job's page, in millimetres; 0: the paper's own
    // 200 points are about 70.56 mm; with the top margin of 3 and the bottom margin of 4 the page
    // is about 77.56 mm long.
    QTest::newRow("58 mm roll that takes any length: cut below the text")
        << QSizeF(58, 297) << true << 200.0 << 200 * 25.4 / 72 + 3 + 4;
    QTest::newRow("80 mm roll that takes any length") << QSizeF(80, 297) << true << 100.0 << 100 * 25.4 / 72 + 3 + 4;
    QTest::newRow("112 mm roll") << QSizeF(112, 297) << true << 100.0 << 100 * 25.4 / 72 + 3 + 4;
    QTest::newRow("roll of fixed pages keeps its length") << QSizeF(80, 297) << false << 100.0 << 0.0;
    // 2000 points are about 705.6 mm, more than the 297 mm of the paper, which then keeps its own
    // length.
    QTest::newRow("text as long as the roll's page") << QSizeF(58, 297) << true << 2000.0 << 0.0;
    QTest::newRow("A4 that takes any length keeps its length") << QSizeF(210, 297) << true << 100.0 << 0.0;
    QTest::newRow("US Letter keeps its length") << QSizeF(215.9, 279.4) << true << 100.0 << 0.0;
    // Width alone does not make a roll: this sheet and the envelope below are both narrower than
    // the 112 mm roll above.
    QTest::newRow("A6 is no roll") << QSizeF(105, 148) << true << 100.0 << 0.0;
    QTest::newRow("an envelope is no roll") << QSizeF(110, 220) << true << 100.0 << 0.0;
}

void TestPrintLayout::pageLength()
{
    QFETCH(QSizeF, paper);
    QFETCH(bool, anyLength);
    QFETCH(qreal, depth);
    QFETCH(qreal, length);
    // Points in a millimetre. The function under test works in points, so sizes are multiplied by
    // this on the way in and the result is divided by it.
    const qreal point = 72 / 25.4;
    const QMarginsF margins(5 * point, 3 * point, 5 * point, 4 * point);
    const qreal got = jobPageLength(paper * point, margins, anyLength, depth) / point;
    QVERIFY2(std::abs(got - (length > 0 ? length : paper.height())) < 0.01, qPrintable(QString::number(got)));
}

// No application object is created; the layout gets its text widths from the lambda in
// testPrinter(), not from a font.
QTEST_APPLESS_MAIN(TestPrintLayout)
#include "tst_print_layout.moc"
