// Printing the receipt on the paper of the printer it goes to: a private CUPS scheduler
// (tests/cups) whose queues have printer descriptions of their own (a 58 mm and an 80 mm
// roll, A4, US Letter) or none ("capture", the default), and keep every job as a file.
// What the sheet shows is read back with pdftotext -bbox, word by word, with the places of
// the words in points.
#include "testutil.h"

#include "Unit12.h"
#include "printlines.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QXmlStreamReader>

#include <memory>

namespace {

// One word on a sheet: its box in points from the page's top-left corner.
struct Word {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    QString text;
};

struct Sheet {
    QSizeF size;
    QList<Word> words;
};

// The sheets of a job's document, as pdftotext -bbox reads them back.
QList<Sheet> readSheets(const QString &document)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), document, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());
    QList<Sheet> sheets;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto number = [&xml](const char *name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
        if (xml.name() == QLatin1String("page")) {
            sheets << Sheet{QSizeF(number("width"), number("height")), {}};
        } else if (xml.name() == QLatin1String("word") && !sheets.isEmpty()) {
            Word word{number("xMin"), number("yMin"), number("xMax"), number("yMax"), QString()};
            word.text = xml.readElementText();
            sheets.last().words << word;
        }
    }
    return sheets;
}

// A recording of sheets (tests/cups/*.bbox): "page WIDTH HEIGHT", then "LEFT TOP WORD" for
// each word of that page.
QList<Sheet> readRecording(const QString &name)
{
    QFile file(QStringLiteral(KIOSK_SOURCE_DIR "/tests/cups/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Sheet> sheets;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u' ');
        if (fields.value(0) == QLatin1String("page"))
            sheets << Sheet{QSizeF(fields.value(1).toDouble(), fields.value(2).toDouble()), {}};
        else if (!sheets.isEmpty())
            sheets.last().words << Word{fields.value(0).toDouble(), fields.value(1).toDouble(), 0, 0,
                                        line.section(u' ', 2)};
    }
    return sheets;
}

// The first difference between two series of sheets, words and their places; empty when
// they agree.
QString difference(const QList<Sheet> &printed, const QList<Sheet> &expected)
{
    if (printed.size() != expected.size())
        return QStringLiteral("%1 pages printed, %2 expected").arg(printed.size()).arg(expected.size());
    for (qsizetype p = 0; p < printed.size(); ++p) {
        const QList<Word> &got = printed.at(p).words;
        const QList<Word> &want = expected.at(p).words;
        for (qsizetype w = 0; w < std::max(got.size(), want.size()); ++w) {
            const QString where = QStringLiteral("page %1 word %2: ").arg(p + 1).arg(w + 1);
            if (w >= got.size())
                return where + QStringLiteral("missing \"%1\"").arg(want.at(w).text);
            if (w >= want.size())
                return where + QStringLiteral("unexpected \"%1\"").arg(got.at(w).text);
            if (got.at(w).text != want.at(w).text)
                return where + QStringLiteral("\"%1\" printed, \"%2\" expected").arg(got.at(w).text, want.at(w).text);
            const QPointF at(got.at(w).left, got.at(w).top);
            const QPointF place(want.at(w).left, want.at(w).top);
            if (std::abs(at.x() - place.x()) > 0.01 || std::abs(at.y() - place.y()) > 0.01)
                return where + QStringLiteral("\"%1\" at %2, %3, expected at %4, %5")
                                   .arg(got.at(w).text)
                                   .arg(at.x())
                                   .arg(at.y())
                                   .arg(place.x())
                                   .arg(place.y());
        }
    }
    return QString();
}

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Строка %1 из %2").arg(i).arg(count);
    return lines;
}

} // namespace

class TestPrintPaper : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void printsAsBefore_data();
    void printsAsBefore();
    void printsOnThePrintersPaper_data();
    void printsOnThePrintersPaper();
    void dialogOpensOnTheLastPaper_data();
    void dialogOpensOnTheLastPaper();

private:
    QTextEdit *box() const { return control<QTextEdit>(Form12, "mmo1"); }
    QString print(const QString &queue, const QString &text);

    QDir m_jobs;
    std::unique_ptr<KioskRun> m_kiosk;
    DialogAnswerer m_answers;
};

void TestPrintPaper::initTestCase()
{
    QVERIFY2(!qEnvironmentVariableIsEmpty("KIOSK_PRINT_JOBS"), "KIOSK_PRINT_JOBS names the print server's job folder");
    m_jobs.setPath(qEnvironmentVariable("KIOSK_PRINT_JOBS"));
    m_kiosk = std::make_unique<KioskRun>();
}

void TestPrintPaper::cleanupTestCase()
{
    m_kiosk.reset();
}

void TestPrintPaper::init()
{
    for (const QString &name : m_jobs.entryList(QDir::Files | QDir::Hidden))
        m_jobs.remove(name);
    m_answers.clear();
}

// Puts the text into the receipt box and prints it with the print button on the queue;
// gives the job's document.
QString TestPrintPaper::print(const QString &queue, const QString &text)
{
    box()->setPlainText(text);
    showScreen(Form12);
    if (!QTest::qWaitForWindowExposed(Form12))
        return QString();
    m_answers.pressButton(QStringLiteral("&Yes"));
    m_answers.act([queue](QWidget *dialog) {
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (!printers || !buttons || printers->findText(queue) < 0) {
            qWarning("print dialog without printer %s", qPrintable(queue));
            qobject_cast<QDialog *>(dialog)->reject();
            return;
        }
        printers->setCurrentIndex(printers->findText(queue));
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    QTest::mouseClick(control<QWidget>(Form12, "btn1"), Qt::LeftButton);
    if (!QTest::qWaitFor([this] { return !m_jobs.entryList({QStringLiteral("job-*.txt")}, QDir::Files).isEmpty(); },
                         20000))
        return QString();
    const QStringList jobs = m_jobs.entryList({QStringLiteral("job-*.pdf")}, QDir::Files);
    return jobs.size() == 1 ? m_jobs.filePath(jobs.first()) : QString();
}

void TestPrintPaper::printsAsBefore_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("recording");

    QTest::newRow("receipt, no printer description") << "capture" << workedExampleReceipt() << "receipt-raw-queue.bbox";
    QTest::newRow("250 lines, no printer description") << "capture" << numberedLines(250) << "lines250-raw-queue.bbox";
    QTest::newRow("receipt, A4") << "a4" << workedExampleReceipt() << "receipt-a4.bbox";
    QTest::newRow("250 lines, A4") << "a4" << numberedLines(250) << "lines250-a4.bbox";
    QTest::newRow("receipt, US Letter") << "letter" << workedExampleReceipt() << "receipt-letter.bbox";
}

// Where the lines fit the paper, the sheets are the ones the program printed before its
// receipt format could change: the same words at the same places on pages of the same size.
void TestPrintPaper::printsAsBefore()
{
    QFETCH(QString, queue);
    QFETCH(QStringList, lines);
    QFETCH(QString, recording);

    const QList<Sheet> before = readRecording(recording);
    QVERIFY2(!before.isEmpty(), qPrintable(recording));
    const QString document = print(queue, receiptText(lines));
    QVERIFY(!document.isEmpty());
    const QList<Sheet> printed = readSheets(document);
    QCOMPARE(difference(printed, before), QString());
    for (qsizetype p = 0; p < printed.size(); ++p)
        QCOMPARE(printed.at(p).size, before.at(p).size);
}

void TestPrintPaper::printsOnThePrintersPaper_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QStringList>("receipt");
    QTest::addColumn<QSizeF>("paper");      // the printer's default paper, in points
    QTest::addColumn<QMarginsF>("margins"); // its printable area's, in points
    QTest::addColumn<bool>("cutBelowText"); // the job's page ends after the text
    QTest::addColumn<QString>("media");     // what the print queue was told of the paper

    QStringList edited = workedExampleReceipt();
    edited[4] = QStringLiteral("Цена: 1900тг за вечернюю прическу с укладкой и плетением кос");
    edited[10] = QStringLiteral("К оплате:       3900 тенге наличными в кассе салона");
    const struct {
        const char *queue;
        QSizeF paper;
        QMarginsF margins;
        bool cut;
        const char *media;
    } printers[] = {
        {"roll58", QSizeF(164.41, 841.89), QMarginsF(14.17, 0, 14.17, 0), true, "Custom.164x"},
        {"roll80", QSizeF(226.77, 841.89), QMarginsF(11.34, 0, 11.34, 0), true, "Custom.227x"},
        {"roll80fixed", QSizeF(226.77, 841.89), QMarginsF(11.34, 0, 11.34, 0), false, "80x297mm"},
        {"a4", QSizeF(595.28, 841.89), QMarginsF(18, 36, 18, 36), false, "A4"},
        {"letter", QSizeF(612, 792), QMarginsF(18, 36, 18, 36), false, "Letter"},
    };
    for (const auto &printer : printers) {
        QTest::addRow("%s, receipt", printer.queue) << printer.queue << workedExampleReceipt() << printer.paper
                                                    << printer.margins << printer.cut << printer.media;
        QTest::addRow("%s, lines wider than the box", printer.queue)
            << printer.queue << edited << printer.paper << printer.margins << printer.cut << printer.media;
    }
}

// The job takes the printer's own paper, and the receipt is laid out for its printable
// width: every word of the box on paper in order, inside the printable area, the rules as
// wide as the paper at the most; on a roll that takes any length the page ends below the text.
void TestPrintPaper::printsOnThePrintersPaper()
{
    QFETCH(QString, queue);
    QFETCH(QStringList, receipt);
    QFETCH(QSizeF, paper);
    QFETCH(QMarginsF, margins);
    QFETCH(bool, cutBelowText);
    QFETCH(QString, media);

    const QString document = print(queue, receiptText(receipt));
    QVERIFY(!document.isEmpty());
    const QStringList boxLines = displayedLines(box());
    const QStringList boxWords = boxLines.join(u' ').split(u' ', Qt::SkipEmptyParts);
    const QList<Sheet> sheets = readSheets(document);
    QCOMPARE(sheets.size(), 1);
    const Sheet &sheet = sheets.first();
    QVERIFY(!sheet.words.isEmpty());

    QVERIFY2(std::abs(sheet.size.width() - paper.width()) < 0.5, qPrintable(QString::number(sheet.size.width())));
    QFile arguments(document.chopped(4) + QStringLiteral(".txt"));
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    const QString options = QString::fromUtf8(arguments.readAll()).section(QStringLiteral("options="), 1);
    const QString told = options.section(QStringLiteral("media="), 1).section(u' ', 0, 0);
    QVERIFY2(cutBelowText ? told.startsWith(media) : told == media, qPrintable(told));
    const double lowest = sheet.words.last().bottom;
    if (cutBelowText) {
        QVERIFY2(sheet.size.height() >= lowest && sheet.size.height() < lowest + 12,
                 qPrintable(QStringLiteral("page %1 long, text down to %2").arg(sheet.size.height()).arg(lowest)));
    } else {
        QVERIFY2(std::abs(sheet.size.height() - paper.height()) < 0.5,
                 qPrintable(QString::number(sheet.size.height())));
    }

    // The document puts the printable area's corner at whole points, and a glyph's box may
    // stand out of its place by a little.
    const double left = margins.left() - 0.5;
    const double right = paper.width() - margins.right() + 0.5;
    QStringList printedWords;
    for (const Word &word : sheet.words) {
        QVERIFY2(word.left >= left && word.right <= right,
                 qPrintable(QStringLiteral("\"%1\" from %2 to %3").arg(word.text).arg(word.left).arg(word.right)));
        printedWords << word.text;
    }
    // Every word of the box, in order; a rule shortened only to fill the printable width.
    for (qsizetype i = 0; i < std::max(printedWords.size(), boxWords.size()); ++i) {
        const QString got = printedWords.value(i);
        const QString want = boxWords.value(i);
        const bool rule = !want.isEmpty() && want.count(u'-') == want.size();
        if (rule && got != want) {
            const Word &word = sheet.words.at(i);
            QVERIFY2(!got.isEmpty() && got.count(u'-') == got.size() && got.size() < want.size(),
                     qPrintable(QStringLiteral("word %1: \"%2\" for \"%3\"").arg(i + 1).arg(got, want)));
            const double dash = (word.right - word.left) / got.size();
            QVERIFY2(word.right > right - 1.5 * dash,
                     qPrintable(QStringLiteral("a rule of %1 ends at %2").arg(got.size()).arg(word.right)));
        } else {
            QVERIFY2(got == want,
                     qPrintable(QStringLiteral("word %1: \"%2\" printed, \"%3\" expected").arg(i + 1).arg(got, want)));
        }
    }
}

void TestPrintPaper::dialogOpensOnTheLastPaper_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<QString>("paper");
    QTest::newRow("80 mm roll of fixed pages") << "roll80fixed"
                                               << "80 x 297 mm roll";
    QTest::newRow("58 mm roll") << "roll58"
                                << "58 x 297 mm roll";
    QTest::newRow("US Letter") << "letter"
                               << "US Letter";
}

// After a job on a printer, the print dialog opens on that printer's paper and margins.
void TestPrintPaper::dialogOpensOnTheLastPaper()
{
    QFETCH(QString, queue);
    QFETCH(QString, paper);
    QVERIFY(!print(queue, receiptText(workedExampleReceipt())).isEmpty());
    const QPageLayout printed = Printer().pageLayout();
    QCOMPARE(printed.pageSize().name(), paper);
    QPageLayout offered;
    m_answers.pressButton(QStringLiteral("&Yes"));
    m_answers.act([&offered](QWidget *dialog) {
        if (auto *printDialog = qobject_cast<QPrintDialog *>(dialog))
            offered = printDialog->printer()->pageLayout();
        qobject_cast<QDialog *>(dialog)->reject();
    });
    QTest::mouseClick(control<QWidget>(Form12, "btn1"), Qt::LeftButton);
    QTRY_COMPARE(m_answers.seen().size(), 4);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(offered.pageSize().name(), paper);
    // The same printable area, in millimetres, give or take a rounding of the margins.
    const QRectF got = offered.paintRect(QPageLayout::Millimeter);
    const QRectF want = printed.paintRect(QPageLayout::Millimeter);
    const auto describe = [](const QRectF &r) {
        return QStringLiteral("%1, %2 %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QVERIFY2(std::abs(got.left() - want.left()) < 0.2 && std::abs(got.top() - want.top()) < 0.2 &&
                 std::abs(got.right() - want.right()) < 0.2 && std::abs(got.bottom() - want.bottom()) < 0.2,
             qPrintable(describe(got) + QStringLiteral(" offered, printed on ") + describe(want)));
}

KIOSK_TEST_MAIN(TestPrintPaper)
#include "tst_print_paper.moc"
