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
#include <QPrintDialog>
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

// The first difference between two series of sheets, the words' places compared after
// moving the second series by the offset; empty when they agree.
QString difference(const QList<Sheet> &printed, const QList<Sheet> &expected, const QPointF &offset = QPointF())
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
            const QPointF place = QPointF(want.at(w).left, want.at(w).top) + offset;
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

KIOSK_TEST_MAIN(TestPrintPaper)
#include "tst_print_paper.moc"
