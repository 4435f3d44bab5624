// The plain-text layout of a print job, with a printer of known metrics: a page 100 pixels
// wide and 200 high, every character 10 wide except "W" (150, wider than the page), drawn
// text 12 high (so a written line is 14), a character cell 15 high, tab stops every 80.
#include "testutil.h"

#include "printlines.h"

#include <QPageSize>
#include <QPrinter>

namespace {

PrintMetrics testPrinter()
{
    PrintMetrics m;
    m.pageWidth = 100;
    m.pageHeight = 200;
    m.textHeight = 12;
    m.cellHeight = 15;
    m.averageCharWidth = 10;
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

class TestPrintLayout : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void pagesStartAtTheTop();
    void receiptOnRealPrinterMetrics();
};

void TestPrintLayout::layout_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<int>("pages");

    QTest::newRow("no lines: one empty page") << QStringList() << QStringList() << 1;
    QTest::newRow("lines go down by text height + 2")
        << QStringList{"abc", "de"} << QStringList{"1 0 0 abc", "1 0 14 de"} << 1;
    QTest::newRow("a line that just fits stays whole")
        << QStringList{"abcdefghij", "k"} << QStringList{"1 0 0 abcdefghij", "1 0 14 k"} << 1;
    QTest::newRow("a wider line is cut after the last character that fits")
        << QStringList{"abcdefghijklmnopqrstuvwxy", "z"}
        << QStringList{"1 0 0 abcdefghij", "1 0 14 klmnopqrst", "1 0 28 uvwxy", "1 0 42 z"} << 1;
    QTest::newRow("an empty line goes down by the cell height")
        << QStringList{"a", "", "b"} << QStringList{"1 0 0 a", "1 0 29 b"} << 1;
    QTest::newRow("spaces are text drawn on the line")
        << QStringList{"a", "   ", "b"} << QStringList{"1 0 0 a", "1 0 14    ", "1 0 28 b"} << 1;
    QTest::newRow("tab moves to the next stop") << QStringList{"a\tb"} << QStringList{"1 0 0 a", "1 80 0 b"} << 1;
    QTest::newRow("tab at the line start") << QStringList{"\tb"} << QStringList{"1 80 0 b"} << 1;
    QTest::newRow("tab on a stop moves to the following one, here beyond the edge: new line")
        << QStringList{"abcdefgh\tb", "c"} << QStringList{"1 0 0 abcdefgh", "1 0 14 b", "1 0 28 c"} << 1;
    QTest::newRow("text after a tab is cut at the edge")
        << QStringList{"\tabc"} << QStringList{"1 80 0 ab", "1 0 14 c"} << 1;
    QTest::newRow("a tab alone gives the line no height") << QStringList{"\t", "a"} << QStringList{"1 0 15 a"} << 1;
    QTest::newRow("form feed starts a new page at its top")
        << QStringList{"ab\fcd", "e"} << QStringList{"1 0 0 ab", "2 0 0 cd", "2 0 14 e"} << 2;
    QTest::newRow("form feed as a line of its own")
        << QStringList{"a", "\f", "b"} << QStringList{"1 0 0 a", "2 0 15 b"} << 2;
    QTest::newRow("line break inside a line ends the line")
        << QStringList{"a\r\nb"} << QStringList{"1 0 0 a", "1 0 14 b"} << 1;
    QTest::newRow("a character wider than the page still goes at the left edge")
        << QStringList{"W", "aW"} << QStringList{"1 0 0 W", "1 0 14 a", "1 0 28 W"} << 1;
    QTest::newRow("text height counts, not the cell, on written lines")
        << QStringList{"a", "b", "", "", "c"} << QStringList{"1 0 0 a", "1 0 14 b", "1 0 58 c"} << 1;

    // Page break: after a written line the new position must not lie lower than
    // 200 - 2 * 14 = 172; twelve lines end at 168, the thirteenth at 182.
    QStringList thirteen;
    for (int i = 0; i < 13; ++i)
        thirteen << QStringLiteral("1 0 %1 x").arg(i * 14);
    QTest::newRow("page break after the line that ends below the limit")
        << (repeated("x", 13) << "y") << (QStringList(thirteen) << "2 0 0 y") << 2;
    QTest::newRow("the last line past the limit leaves an empty page") << repeated("x", 13) << thirteen << 2;
    QTest::newRow("twelve lines stay on one page") << repeated("x", 12) << thirteen.mid(0, 12) << 1;
    QTest::newRow("the rest of a cut line goes on the next page") << (repeated("x", 12) << "abcdefghijkl")
                                                                  << (thirteen.mid(0, 12) << "1 0 168 abcdefghij"
                                                                                          << "2 0 0 kl")
                                                                  << 2;
    // Empty lines only need to stay within the page: thirteen of them end at 195.
    QTest::newRow("empty lines fill the page to its bottom")
        << (repeated("", 13) << "y") << QStringList{"1 0 195 y"} << 2;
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
        QVERIFY(!page.isEmpty());
        QCOMPARE(page.first().y, 0);
        for (const PrintedText &piece : page)
            printed << piece.text;
    }
    QCOMPARE(printed, lines);
}

void TestPrintLayout::receiptOnRealPrinterMetrics()
{
    // A receipt on an A4 page at 1200 dots per inch with the printer font fits on one
    // page, one line per receipt line, each line as high as the font's text plus 2.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    const PrintMetrics metrics = printMetrics(&printer);
    QVERIFY(metrics.textHeight > 100); // 8 points at 1200 dpi: about 133 pixels of font size
    const QStringList receipt{QString(48, u'-'),
                              QStringLiteral("        Салон красоты \"ЛАВЕНТИРА\""),
                              QString(48, u'-'),
                              QStringLiteral("Прическа"),
                              QStringLiteral("Цена: 1900тг"),
                              QStringLiteral("      "),
                              QString(44, u'-'),
                              QStringLiteral("К оплате:       1900 тенге")};
    const QList<PrintedPage> pages = layoutPrintedText(receipt, metrics);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().size(), receipt.size());
    for (int i = 0; i < receipt.size(); ++i) {
        QCOMPARE(pages.first().at(i).text, receipt.at(i));
        QCOMPARE(pages.first().at(i).x, 0);
        QCOMPARE(pages.first().at(i).y, i * (metrics.textHeight + 2));
    }
}

KIOSK_TEST_MAIN(TestPrintLayout)
#include "tst_print_layout.moc"
