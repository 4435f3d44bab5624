// Printing the receipt through the receipt screen into a real print queue: a private CUPS
// scheduler (tests/cups) whose queues "capture" (the default) and "capture2" keep every job
// as a file. The printed text is read back from the job with pdftotext and compared with
// the text box's lines.
#include "testutil.h"

#include "Unit12.h"
#include "errors.h"
#include "printlines.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTextEdit>
#include <QXmlStreamReader>

#include <memory>

#include <csignal>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("Строка %1 из %2").arg(i).arg(count);
    return lines;
}

// One job as the capture backend kept it.
struct Job {
    QString document;
    QMap<QString, QString> arguments;
};

// The capture backend's folder: job-N.pdf, then job-N.txt with the job's arguments.
class JobFolder
{
public:
    QString path() const { return qEnvironmentVariable("KIOSK_PRINT_JOBS"); }

    QList<Job> jobs() const
    {
        QDir dir(path());
        QList<Job> list;
        QStringList names = dir.entryList({QStringLiteral("job-*.txt")}, QDir::Files);
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return a.mid(4).chopped(4).toInt() < b.mid(4).chopped(4).toInt();
        });
        for (const QString &name : names) {
            Job job;
            job.document = dir.filePath(name.chopped(4) + QStringLiteral(".pdf"));
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly)) {
                for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts))
                    job.arguments.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
            }
            list << job;
        }
        return list;
    }

    void clear() const
    {
        QDir dir(path());
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
            dir.remove(name);
    }
};

// A row of printed text: how far down the page its top lies, in points, and its text
// with the spaces between the words rebuilt from where the words stand.
struct Row {
    double y = 0;
    QString text;
};
using Page = QList<Row>;

// What the sheet shows, read back from the job's document.
QList<Page> readPrintedPages(const QString &document, const PrintMetrics &metrics, double pointsPerPixel,
                             const QPointF &origin)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), document, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    QXmlStreamReader xml(pdftotext.readAllStandardOutput());

    struct Word {
        double x, y;
        QString text;
    };
    QList<Page> pages;
    QList<Word> words;
    auto finishPage = [&] {
        std::stable_sort(words.begin(), words.end(), [](const Word &a, const Word &b) {
            return std::abs(a.y - b.y) > 0.01 ? a.y < b.y : a.x < b.x;
        });
        Page page;
        const int space = metrics.textWidth(u" ");
        for (qsizetype i = 0; i < words.size();) {
            Row row;
            row.y = words.at(i).y - origin.y();
            int written = 0;
            for (; i < words.size() && std::abs(words.at(i).y - origin.y() - row.y) <= 0.01; ++i) {
                const int start = qRound((words.at(i).x - origin.x()) / pointsPerPixel);
                const int spaces = std::max(0, int(std::lround(double(start - written) / space)));
                row.text += QString(spaces, u' ') + words.at(i).text;
                written = metrics.textWidth(row.text);
            }
            page << row;
        }
        pages << page;
        words.clear();
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("word")) {
            const double x = xml.attributes().value(QLatin1String("xMin")).toDouble();
            const double y = xml.attributes().value(QLatin1String("yMin")).toDouble();
            words << Word{x, y, xml.readElementText()};
        } else if (xml.isEndElement() && xml.name() == QLatin1String("page")) {
            finishPage();
        }
    }
    return pages;
}

// What the plain-text layout puts on paper for these lines, as rows: text that shows
// (trailing spaces do not), with its top in points.
QList<Page> expectedPages(const QStringList &lines, const PrintMetrics &metrics, double pointsPerPixel)
{
    QList<Page> pages;
    for (const PrintedPage &printed : layoutPrintedText(lines, metrics)) {
        Page page;
        for (const PrintedText &piece : printed) {
            QString text = piece.text;
            while (!text.isEmpty() && text.back().isSpace())
                text.chop(1);
            if (!text.isEmpty())
                page << Row{piece.y * pointsPerPixel,
                            QString(qRound(double(piece.x) / metrics.textWidth(u" ")), u' ') + text};
        }
        pages << page;
    }
    return pages;
}

// The first difference between the sheets and the expectation; empty when they agree.
// Vertical places may differ by the font's own offset of the words' boxes, the same on
// every row.
QString difference(const QList<Page> &printed, const QList<Page> &expected)
{
    if (printed.size() != expected.size())
        return QStringLiteral("%1 pages printed, %2 expected").arg(printed.size()).arg(expected.size());
    double offset = std::nan("");
    for (qsizetype p = 0; p < printed.size(); ++p) {
        const Page &got = printed.at(p);
        const Page &want = expected.at(p);
        for (qsizetype r = 0; r < std::max(got.size(), want.size()); ++r) {
            const QString where = QStringLiteral("page %1 row %2: ").arg(p + 1).arg(r + 1);
            if (r >= got.size())
                return where + QStringLiteral("missing \"%1\"").arg(want.at(r).text);
            if (r >= want.size())
                return where + QStringLiteral("unexpected \"%1\"").arg(got.at(r).text);
            if (got.at(r).text != want.at(r).text)
                return where + QStringLiteral("\"%1\" printed, \"%2\" expected").arg(got.at(r).text, want.at(r).text);
            const double shift = got.at(r).y - want.at(r).y;
            if (std::isnan(offset))
                offset = shift;
            if (std::abs(shift) > 0.5 || std::abs(shift - offset) > 0.02)
                return where + QStringLiteral("at %1 pt, expected at %2 pt").arg(got.at(r).y).arg(want.at(r).y);
        }
    }
    return QString();
}

QStringList rowTexts(const QList<Page> &pages)
{
    QStringList texts;
    for (const Page &page : pages) {
        for (const Row &row : page)
            texts << row.text;
    }
    return texts;
}

// The box's lines as they show on paper: blank ones leave no text, trailing spaces neither.
QStringList visibleLines(const QStringList &lines)
{
    QStringList visible;
    for (QString line : lines) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        if (!line.isEmpty())
            visible << line;
    }
    return visible;
}

// The print dialog's answer: this printer, this number of copies, then "Print".
DialogAnswerer::Action printOn(const QString &printer, int copies)
{
    return [printer, copies](QWidget *dialog) {
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *copiesBox = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (!printers || !copiesBox || !buttons || printers->findText(printer) < 0) {
            qWarning("print dialog without printer %s", qPrintable(printer));
            qobject_cast<QDialog *>(dialog)->reject();
            return;
        }
        printers->setCurrentIndex(printers->findText(printer));
        copiesBox->setValue(copies);
        buttons->button(QDialogButtonBox::Ok)->click();
    };
}

DialogAnswerer::Action cancel()
{
    return [](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); };
}

// A spool folder on a file system of its own, tiny and full but for the given room. It is
// mounted in a mount namespace of the test's own (the main thread's), so nothing outside
// sees it and it goes with the test. Where mounting is refused, a limit on the size of the
// files this process writes stands in for the full file system.
class FullSpoolFolder
{
public:
    FullSpoolFolder(const QString &path, qint64 room) : m_path(path)
    {
        QDir().mkpath(path);
        static bool privateMounts =
            unshare(CLONE_NEWNS) == 0 && mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (privateMounts && mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, "size=64k") == 0) {
            m_mounted = true;
            QFile filler(path + QStringLiteral("/filler"));
            filler.open(QIODevice::WriteOnly);
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            filler.close();
            if (room > 0)
                filler.resize(std::max<qint64>(0, filler.size() - room));
            m_free = freeBytes();
        } else {
            signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &m_limit);
            rlimit limit = m_limit;
            limit.rlim_cur = rlim_t(room);
            m_limited = setrlimit(RLIMIT_FSIZE, &limit) == 0;
            m_free = room;
        }
    }
    ~FullSpoolFolder()
    {
        if (m_mounted)
            umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
        if (m_limited)
            setrlimit(RLIMIT_FSIZE, &m_limit);
    }
    bool ready() const { return m_mounted || m_limited; }
    qint64 room() const { return m_free; }
    QString how() const { return m_mounted ? QStringLiteral("tmpfs") : QStringLiteral("file size limit"); }

private:
    qint64 freeBytes() const
    {
        struct statvfs fs;
        return statvfs(QFile::encodeName(m_path).constData(), &fs) == 0 ? qint64(fs.f_bavail) * fs.f_bsize : -1;
    }
    QString m_path;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_limit{};
    qint64 m_free = 0;
};

// The folder for temporary files (TMPDIR) while this object lives; then as it was before.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const QString &path) : m_previous(qgetenv("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TemporaryFolder()
    {
        if (m_previous.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_previous);
    }

private:
    QByteArray m_previous;
};

// The box a print that could not be made gives, as describeDialog() gives it.
QString errorPrintingText()
{
    SeenDialog box;
    box.title = QStringLiteral("Error");
    box.icon = QMessageBox::Critical;
    box.buttons = QStringList{QStringLiteral("OK")};
    box.text = QStringLiteral("Error Printing text.");
    return describeDialog(box);
}

// Standard error of this program, where the technician's log goes, sent to a file while this
// object lives; the log's lines of printing, as written so far.
class CapturedPrintLog
{
public:
    CapturedPrintLog() : m_saved(::dup(STDERR_FILENO))
    {
        m_file.open();
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~CapturedPrintLog()
    {
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    QStringList lines() const
    {
        QFile file(m_file.fileName());
        QStringList lines;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
                if (line.startsWith(QLatin1String("laventira: print: ")))
                    lines << line;
        }
        return lines;
    }

private:
    QTemporaryFile m_file;
    int m_saved;
};

// While this object lives, the program's jobs wait in their hand-over to the print queue
// (tests/cups/held-lp, found first as lp) until release().
class HeldHandOver
{
public:
    HeldHandOver() : m_path(qgetenv("PATH"))
    {
        QFile::link(QStringLiteral(KIOSK_SOURCE_DIR "/tests/cups/held-lp"), m_folder.filePath(QStringLiteral("lp")));
        qputenv("PATH", QFile::encodeName(m_folder.path()) + ':' + m_path);
        qputenv("KIOSK_LP_GATE", QFile::encodeName(m_folder.filePath(QStringLiteral("gate"))));
    }
    ~HeldHandOver()
    {
        release();
        qputenv("PATH", m_path);
    }
    void release()
    {
        QFile gate(m_folder.filePath(QStringLiteral("gate")));
        gate.open(QIODevice::WriteOnly);
    }

private:
    QTemporaryDir m_folder;
    QByteArray m_path;
};

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogOpensOnDefaultThenOnLastChoice();
    void cancelKeepsTheProgramsPrinter();
    void eachRunStartsOnTheDefault();
    void question_data();
    void question();
    void printsTheBoxAsDisplayed_data();
    void printsTheBoxAsDisplayed();
    void twoCopies();
    void emptyBoxPrintsAJobWithoutText();
    void printerErrorShowsErrorPrintingText();
    void spoolFolderFull_data();
    void spoolFolderFull();
    void secondPrintWhileHandingOver();
    void logsEveryJob();
    void queueThatDoesNotTakeTheJob();
    void printSystemThatDoesNotAnswer();
    void receiptOnRealPrinterMetrics();

private:
    QTextEdit *box() const { return control<QTextEdit>(Form12, "mmo1"); }
    void clickPrint() { QTest::mouseClick(control<QWidget>(Form12, "btn1"), Qt::LeftButton); }
    void showReceipt(const QString &text);
    void printsAgain(DialogAnswerer &answers);
    PrintMetrics metrics() const { return printMetrics(&Printer()); }
    double pointsPerPixel() const { return 72.0 / Printer().resolution(); }
    QPointF origin() const { return Printer().pageRect(QPrinter::Point).topLeft(); }

    JobFolder m_jobs;
    std::unique_ptr<KioskRun> m_kiosk;
};

void TestPrinting::initTestCase()
{
    QVERIFY2(!m_jobs.path().isEmpty(), "KIOSK_PRINT_JOBS names the print server's job folder");
    QVERIFY(qEnvironmentVariable("CUPS_SERVER").endsWith(QLatin1String("cups.sock")));
}

void TestPrinting::init()
{
    m_jobs.clear();
    m_kiosk = std::make_unique<KioskRun>();
}

void TestPrinting::cleanup()
{
    m_kiosk.reset();
}

void TestPrinting::showReceipt(const QString &text)
{
    box()->setPlainText(text);
    showScreen(Form12);
    QVERIFY(QTest::qWaitForWindowExposed(Form12));
}

// After a print that failed: nothing reached the queue, and a new receipt prints as usual.
void TestPrinting::printsAgain(DialogAnswerer &answers)
{
    answers.clear();
    showReceipt(QStringLiteral("снова\n"));
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act(printOn(QStringLiteral("capture"), 1));
    clickPrint();
    QTRY_COMPARE_WITH_TIMEOUT(m_jobs.jobs().size(), 1, 20000);
    QCOMPARE(answers.seen().size(), 2);
    QCOMPARE(rowTexts(readPrintedPages(m_jobs.jobs().first().document, metrics(), pointsPerPixel(), origin())),
             QStringList{QStringLiteral("снова")});
}

void TestPrinting::dialogOpensOnDefaultThenOnLastChoice()
{
    showReceipt(receiptText(workedExampleReceipt()));
    DialogAnswerer answers;
    QString openedOn;
    QStringList offered;
    bool pageRangesOffered = true;
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act([&](QWidget *dialog) {
        auto *printDialog = qobject_cast<QPrintDialog *>(dialog);
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        openedOn = printers->currentText();
        for (int i = 0; i < printers->count(); ++i)
            offered << printers->itemText(i);
        pageRangesOffered = printDialog->testOption(QAbstractPrintDialog::PrintPageRange) ||
                            printDialog->testOption(QAbstractPrintDialog::PrintSelection) ||
                            printDialog->testOption(QAbstractPrintDialog::PrintCurrentPage) ||
                            printDialog->testOption(QAbstractPrintDialog::PrintToFile) ||
                            !dialog->findChild<QWidget *>(QStringLiteral("gbPrintRange"))->isHidden();
        // For a person to look at: the dialog with its options shown.
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text().contains(QLatin1String("Options")))
                button->click();
        }
        saveScreenshot(dialog, QStringLiteral("form12-print-dialog"));
        printOn(QStringLiteral("capture2"), 3)(dialog);
    });
    clickPrint();
    QTRY_COMPARE_WITH_TIMEOUT(m_jobs.jobs().size(), 1, 20000);
    QCOMPARE(openedOn, QStringLiteral("capture"));
    // The printers of the system and nothing else: no printing to a file.
    QCOMPARE(offered, QStringList({QStringLiteral("capture"), QStringLiteral("capture2")}));
    QVERIFY(!pageRangesOffered);
    QCOMPARE(answers.seen().size(), 2);
    QCOMPARE(answers.seen().at(1).className, QStringLiteral("QPrintDialog"));
    QCOMPARE(m_jobs.jobs().at(0).arguments.value("queue"), QStringLiteral("capture2"));
    QCOMPARE(m_jobs.jobs().at(0).arguments.value("copies"), QStringLiteral("3"));

    // The next print opens on that choice, copies included, and keeps it on OK.
    int copiesShown = 0;
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act([&](QWidget *dialog) {
        openedOn = dialog->findChild<QComboBox *>(QStringLiteral("printers"))->currentText();
        copiesShown = dialog->findChild<QSpinBox *>(QStringLiteral("copies"))->value();
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    clickPrint();
    QTRY_COMPARE_WITH_TIMEOUT(m_jobs.jobs().size(), 2, 20000);
    QCOMPARE(openedOn, QStringLiteral("capture2"));
    QCOMPARE(copiesShown, 3);
    QCOMPARE(m_jobs.jobs().at(1).arguments.value("queue"), QStringLiteral("capture2"));
    QCOMPARE(m_jobs.jobs().at(1).arguments.value("copies"), QStringLiteral("3"));
}

// What the print dialog opened on, and its copies; then its answer.
struct DialogSeen {
    QString printer;
    int copies = 0;
};

DialogAnswerer::Action recordThen(DialogSeen &seen, DialogAnswerer::Action answer)
{
    return [&seen, answer](QWidget *dialog) {
        if (auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers")))
            seen.printer = printers->currentText();
        if (auto *copies = dialog->findChild<QSpinBox *>(QStringLiteral("copies")))
            seen.copies = copies->value();
        answer(dialog);
    };
}

// Another printer and copies picked in the dialog, then Cancel.
DialogAnswerer::Action pickThenCancel(const QString &printer, int copies)
{
    return [printer, copies](QWidget *dialog) {
        auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *copiesBox = dialog->findChild<QSpinBox *>(QStringLiteral("copies"));
        if (printers && copiesBox && printers->findText(printer) >= 0) {
            printers->setCurrentIndex(printers->findText(printer));
            copiesBox->setValue(copies);
        } else {
            qWarning("print dialog without printer %s", qPrintable(printer));
        }
        qobject_cast<QDialog *>(dialog)->reject();
    };
}

void TestPrinting::cancelKeepsTheProgramsPrinter()
{
    showReceipt(receiptText(workedExampleReceipt()));
    DialogAnswerer answers;
    DialogSeen first;
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act(recordThen(first, pickThenCancel(QStringLiteral("capture2"), 4)));
    clickPrint();
    QTRY_COMPARE(answers.seen().size(), 2);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(first.printer, QStringLiteral("capture"));
    QCOMPARE(Printer().printerName(), QStringLiteral("capture"));
    QCOMPARE(Printer().copyCount(), 1);

    // The next print opens where the last OK left it, here the system's default, and OK
    // prints there.
    DialogSeen second;
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act(recordThen(second, [](QWidget *dialog) {
        if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
            buttons->button(QDialogButtonBox::Ok)->click();
    }));
    clickPrint();
    QTRY_COMPARE_WITH_TIMEOUT(m_jobs.jobs().size(), 1, 20000);
    QCOMPARE(second.printer, QStringLiteral("capture"));
    QCOMPARE(second.copies, 1);
    QCOMPARE(m_jobs.jobs().at(0).arguments.value("queue"), QStringLiteral("capture"));
    QCOMPARE(m_jobs.jobs().at(0).arguments.value("copies"), QStringLiteral("1"));

    // Once chosen with OK, a later Cancel keeps that choice too.
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act(printOn(QStringLiteral("capture2"), 2));
    clickPrint();
    QTRY_COMPARE_WITH_TIMEOUT(m_jobs.jobs().size(), 2, 20000);
    DialogSeen third;
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act(recordThen(third, pickThenCancel(QStringLiteral("capture"), 5)));
    clickPrint();
    QTRY_COMPARE(answers.seen().size(), 8);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(third.printer, QStringLiteral("capture2"));
    QCOMPARE(third.copies, 2);
    QCOMPARE(Printer().printerName(), QStringLiteral("capture2"));
    QCOMPARE(Printer().copyCount(), 2);
    QCOMPARE(m_jobs.jobs().size(), 2);
}

void TestPrinting::eachRunStartsOnTheDefault()
{
    showReceipt(receiptText(workedExampleReceipt()));
    DialogAnswerer answers;
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act(printOn(QStringLiteral("capture2"), 3));
    clickPrint();
    QTRY_COMPARE_WITH_TIMEOUT(m_jobs.jobs().size(), 1, 20000);
    QCOMPARE(Printer().printerName(), QStringLiteral("capture2"));

    // A new run of the screens knows nothing of the last run's choice.
    stopKiosk();
    startKiosk();
    showReceipt(receiptText(workedExampleReceipt()));
    DialogSeen seen;
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act(recordThen(seen, cancel()));
    clickPrint();
    QTRY_COMPARE(answers.seen().size(), 4);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(seen.printer, QStringLiteral("capture"));
    QCOMPARE(seen.copies, 1);
}

void TestPrinting::question_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("dialogOpens");
    QTest::newRow("Yes, then Cancel in the print dialog") << "&Yes" << true;
    QTest::newRow("Enter is Yes, then Cancel in the print dialog") << "Enter" << true;
    QTest::newRow("No") << "&No" << false;
    QTest::newRow("Esc is No") << "Esc" << false;
    QTest::newRow("window close") << "close" << false;
}

void TestPrinting::question()
{
    QFETCH(QString, answer);
    QFETCH(bool, dialogOpens);

    showReceipt(receiptText(workedExampleReceipt()));
    DialogAnswerer answers;
    QStringList buttonsLeftToRight;
    QString focused;
    QString defaultButton;
    answers.act([&](QWidget *dialog) {
        auto *question = qobject_cast<QMessageBox *>(dialog);
        QList<QAbstractButton *> buttons = question->buttons();
        std::sort(buttons.begin(), buttons.end(), [dialog](QAbstractButton *a, QAbstractButton *b) {
            return a->mapTo(dialog, QPoint()).x() < b->mapTo(dialog, QPoint()).x();
        });
        for (QAbstractButton *button : buttons)
            buttonsLeftToRight << button->text();
        // A person's key meets the control that has the focus once the dialog is active.
        QWidget *focus = settledFocus(dialog);
        if (auto *button = qobject_cast<QAbstractButton *>(focus))
            focused = button->text();
        if (question->defaultButton())
            defaultButton = question->defaultButton()->text();
        if (answer == QLatin1String("Enter"))
            QTest::keyClick(focus ? focus : dialog, Qt::Key_Return);
        else if (answer == QLatin1String("Esc"))
            QTest::keyClick(focus ? focus : dialog, Qt::Key_Escape);
        else if (answer == QLatin1String("close"))
            dialog->close();
        else
            for (QAbstractButton *button : buttons)
                if (button->text() == answer)
                    button->click();
    });
    if (dialogOpens)
        answers.act(cancel());
    clickPrint();
    QTRY_VERIFY(!QApplication::activeModalWidget());

    QCOMPARE(answers.seen().size(), dialogOpens ? 2 : 1);
    const SeenDialog &question = answers.seen().first();
    QCOMPARE(question.title, QStringLiteral("Confirm"));
    QCOMPARE(question.text, QStringLiteral("Вы хотите распечатать чек?"));
    QCOMPARE(question.icon, QMessageBox::Question);
    QCOMPARE(buttonsLeftToRight, QStringList({QStringLiteral("&Yes"), QStringLiteral("&No")}));
    QCOMPARE(focused, QStringLiteral("&Yes"));
    QCOMPARE(defaultButton, QStringLiteral("&Yes"));
    if (dialogOpens)
        QCOMPARE(answers.seen().at(1).className, QStringLiteral("QPrintDialog"));
    QCOMPARE(displayedLines(box()), workedExampleReceipt());
    QVERIFY(Form12->isVisible());

    // Nothing went to the queue: the next job printed is the only one there.
    showReceipt(QStringLiteral("после отказа\n"));
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act(printOn(QStringLiteral("capture"), 1));
    clickPrint();
    QTRY_COMPARE_WITH_TIMEOUT(m_jobs.jobs().size(), 1, 20000);
    const QList<Page> printed = readPrintedPages(m_jobs.jobs().first().document, metrics(), pointsPerPixel(), origin());
    QCOMPARE(rowTexts(printed), QStringList{QStringLiteral("после отказа")});
}

void TestPrinting::printsTheBoxAsDisplayed_data()
{
    QTest::addColumn<QStringList>("receipt");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("wraps");

    QTest::newRow("worked example receipt") << workedExampleReceipt() << 1 << false;
    QStringList edited = workedExampleReceipt();
    edited[4] = QStringLiteral("Цена: 1900тг за вечернюю прическу с укладкой и плетением кос");
    edited[10] = QStringLiteral("К оплате:       3900 тенге наличными в кассе салона");
    QTest::newRow("receipt lines wider than the box") << edited << 1 << true;
    QTest::newRow("text longer than a page") << numberedLines(250) << 3 << false;
}

void TestPrinting::printsTheBoxAsDisplayed()
{
    QFETCH(QStringList, receipt);
    QFETCH(int, pages);
    QFETCH(bool, wraps);

    showReceipt(receiptText(receipt));
    const QStringList lines = displayedLines(box());
    QCOMPARE(lines.size() > receipt.size(), wraps);
    DialogAnswerer answers;
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act(printOn(QStringLiteral("capture"), 1));
    clickPrint();
    QTRY_COMPARE_WITH_TIMEOUT(m_jobs.jobs().size(), 1, 20000);
    QCOMPARE(answers.seen().size(), 2);

    const Job job = m_jobs.jobs().first();
    QCOMPARE(job.arguments.value("queue"), QStringLiteral("capture"));
    QCOMPARE(job.arguments.value("copies"), QStringLiteral("1"));
    QCOMPARE(job.arguments.value("title"), QString());

    const QList<Page> printed = readPrintedPages(job.document, metrics(), pointsPerPixel(), origin());
    // Every row of the box, and nothing else, is on paper, in order.
    QCOMPARE(rowTexts(printed), visibleLines(lines));
    QCOMPARE(printed.size(), pages);
    // Each at the place the plain-text layout gives it: from the top-left of the printable
    // area, a line's text height plus 2 pixels further down each line, pages broken early
    // enough for two more lines.
    QCOMPARE(difference(printed, expectedPages(lines, metrics(), pointsPerPixel())), QString());
    // The same rules seen from the sheets alone: every line here has text, so rows lie
    // whole line heights apart, and a page takes lines until one ends lower than the
    // printable height less two line heights.
    const double lineHeight = (QFontMetrics(printerTextFont(), &Printer()).height() + 2) * pointsPerPixel();
    for (const Page &page : printed) {
        double previous = -lineHeight;
        for (const Row &row : page) {
            const double steps = (row.y - page.first().y) / lineHeight;
            QVERIFY2(std::abs(steps - std::round(steps)) < 0.01, qPrintable(row.text));
            QVERIFY2(row.y > previous + lineHeight / 2, qPrintable(row.text));
            previous = row.y;
        }
    }
    if (pages > 1) {
        const double limit = Printer().height() * pointsPerPixel() - 2 * lineHeight;
        QCOMPARE(printed.first().size(), int(limit / lineHeight) + 1);
    }
    for (const Page &page : printed) {
        QVERIFY(!page.isEmpty());
        QVERIFY2(std::abs(page.first().y - printed.first().first().y) < 0.01, "every page starts at the top");
        QVERIFY2(std::abs(page.first().y) < 0.5, "the text starts at the top of the printable area");
    }
    // Printing leaves the box as it was.
    QCOMPARE(displayedLines(box()), lines);
}

void TestPrinting::twoCopies()
{
    showReceipt(receiptText(workedExampleReceipt()));
    DialogAnswerer answers;
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act(printOn(QStringLiteral("capture"), 2));
    clickPrint();
    QTRY_COMPARE_WITH_TIMEOUT(m_jobs.jobs().size(), 1, 20000);
    const Job job = m_jobs.jobs().first();
    // The job carries the copies; the document holds the receipt once.
    QCOMPARE(job.arguments.value("copies"), QStringLiteral("2"));
    const QList<Page> printed = readPrintedPages(job.document, metrics(), pointsPerPixel(), origin());
    QCOMPARE(printed.size(), 1);
    QCOMPARE(rowTexts(printed), visibleLines(workedExampleReceipt()));
    QCOMPARE(Printer().copyCount(), 2);
}

void TestPrinting::emptyBoxPrintsAJobWithoutText()
{
    showReceipt(QString());
    DialogAnswerer answers;
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act(printOn(QStringLiteral("capture"), 1));
    clickPrint();
    QTRY_COMPARE_WITH_TIMEOUT(m_jobs.jobs().size(), 1, 20000);
    const QList<Page> printed = readPrintedPages(m_jobs.jobs().first().document, metrics(), pointsPerPixel(), origin());
    QCOMPARE(printed.size(), 1);
    QVERIFY(printed.first().isEmpty());
    QCOMPARE(answers.seen().size(), 2);
}

void TestPrinting::printerErrorShowsErrorPrintingText()
{
    // The print engine spools the job into a temporary file first; with no folder for
    // temporary files the printer device cannot start the job.
    const QString missing = m_kiosk->dir().file(QStringLiteral("no-such-folder"));
    QVERIFY(!QFile::exists(missing));
    DialogAnswerer answers;
    {
        const TemporaryFolder temporary(missing);
        showReceipt(receiptText(workedExampleReceipt()));
        answers.pressButton(QStringLiteral("&Yes"));
        answers.act(printOn(QStringLiteral("capture"), 1));
        clickPrint();
        QTRY_COMPARE(answers.seen().size(), 3);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    QCOMPARE(describeDialog(answers.seen().at(2)), errorPrintingText());

    // Nothing reached the queue, and the printer works again once the device does.
    printsAgain(answers);
}

void TestPrinting::spoolFolderFull_data()
{
    QTest::addColumn<qint64>("room");
    QTest::newRow("no room at all") << qint64(0);
    QTest::newRow("room for the start of the job") << qint64(8192);
}

void TestPrinting::spoolFolderFull()
{
    QFETCH(qint64, room);
    const QStringList lines = numberedLines(120);
    showReceipt(receiptText(lines));
    const QString before = box()->toPlainText();
    const QString spool = m_kiosk->dir().file(QStringLiteral("spool"));
    DialogAnswerer answers;
    {
        FullSpoolFolder full(spool, room);
        QVERIFY2(full.ready(), "a full spool folder");
        QVERIFY2(full.room() <= room, qPrintable(QStringLiteral("%1 bytes free").arg(full.room())));
        const TemporaryFolder temporary(spool);
        answers.pressButton(QStringLiteral("&Yes"));
        answers.act(printOn(QStringLiteral("capture"), 1));
        clickPrint();
        QTRY_COMPARE(answers.seen().size(), 3);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        qInfo("spool folder full by %s", qPrintable(full.how()));
    }
    QCOMPARE(describeDialog(answers.seen().at(2)), errorPrintingText());
    QCOMPARE(box()->toPlainText(), before);

    // Nothing went to the queue: with room again, the next job is the only one there.
    printsAgain(answers);
}

void TestPrinting::secondPrintWhileHandingOver()
{
    const QStringList lines = numberedLines(250);
    showReceipt(receiptText(lines));
    const CapturedPrintLog log;
    HeldHandOver held;
    DialogAnswerer answers;
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act(printOn(QStringLiteral("capture"), 1));
    clickPrint();
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // While the print queue has not taken the job, the screen goes on: the user asks again,
    // gets the question and the dialog, and OK is refused.
    QVERIFY(printingInProgress());
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act(printOn(QStringLiteral("capture2"), 1));
    clickPrint();
    QTRY_COMPARE(answers.seen().size(), 5);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(m_jobs.jobs().isEmpty());
    held.release();
    QTRY_COMPARE_WITH_TIMEOUT(m_jobs.jobs().size(), 1, 20000);
    QTRY_VERIFY(!printingInProgress());

    // The second request got its question and its dialog; OK was refused.
    QCOMPARE(answers.seen().size(), 5);
    QCOMPARE(answers.seen().at(2).text, QStringLiteral("Вы хотите распечатать чек?"));
    QCOMPARE(answers.seen().at(3).className, QStringLiteral("QPrintDialog"));
    const SeenDialog &error = answers.seen().at(4);
    QCOMPARE(error.text, QStringLiteral("Printing in progress."));
    QCOMPARE(error.title, applicationTitle());
    QCOMPARE(error.icon, QMessageBox::Critical);

    // The running job went on to its end, on its own printer.
    const Job job = m_jobs.jobs().first();
    QCOMPARE(job.arguments.value("queue"), QStringLiteral("capture"));
    const QList<Page> printed = readPrintedPages(job.document, metrics(), pointsPerPixel(), origin());
    QCOMPARE(printed.size(), 3);
    QCOMPARE(rowTexts(printed), lines);
    QCOMPARE(Printer().printerName(), QStringLiteral("capture"));
    // The log has both jobs: the refused one while the first was being handed over.
    QCOMPARE(log.lines().size(), 2);
    QCOMPARE(log.lines().at(0), "laventira: print: printer capture2, copies 1: refused, Printing in progress");
    QVERIFY2(QRegularExpression("^laventira: print: printer capture, copies 1, 3 pages of 210 x 297 mm: "
                                "handed to the print queue as capture-[0-9]+$")
                 .match(log.lines().at(1))
                 .hasMatch(),
             qPrintable(log.lines().at(1)));
}

void TestPrinting::queueThatDoesNotTakeTheJob()
{
    // A print queue that has not taken the job by the deadline: the job fails as a printer's
    // failure does, and the screen was never held up.
    const CapturedPrintLog log;
    showReceipt(receiptText(workedExampleReceipt()));
    DialogAnswerer answers;
    {
        HeldHandOver held;
        setHandOverDeadline(500);
        answers.pressButton(QStringLiteral("&Yes"));
        answers.act(printOn(QStringLiteral("capture"), 1));
        clickPrint();
        QVERIFY(printingInProgress());
        QTRY_COMPARE(answers.seen().size(), 3);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        setHandOverDeadline(30000);
    }
    QCOMPARE(describeDialog(answers.seen().at(2)), errorPrintingText());
    QVERIFY(!printingInProgress());
    QCOMPARE(log.lines(),
             QStringList{"laventira: print: printer capture, copies 1, 1 page of 210 x 297 mm: not printed, "
                         "the print queue did not take it within 0.5 s (Error Printing text.)"});
    printsAgain(answers);
}

void TestPrinting::logsEveryJob()
{
    // One line for each job in the technician's log: the printer, the copies, what came of it.
    const CapturedPrintLog log;
    showReceipt(receiptText(workedExampleReceipt()));
    DialogAnswerer answers;
    answers.pressButton(QStringLiteral("&Yes"));
    answers.act(printOn(QStringLiteral("capture2"), 2));
    clickPrint();
    QTRY_COMPARE_WITH_TIMEOUT(m_jobs.jobs().size(), 1, 20000);
    {
        const TemporaryFolder temporary(m_kiosk->dir().file(QStringLiteral("no-such-folder")));
        answers.pressButton(QStringLiteral("&Yes"));
        answers.act(printOn(QStringLiteral("capture"), 1));
        clickPrint();
        QTRY_COMPARE(answers.seen().size(), 5);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    QCOMPARE(describeDialog(answers.seen().at(4)), errorPrintingText());
    QCOMPARE(log.lines().size(), 2);
    QVERIFY2(QRegularExpression("^laventira: print: printer capture2, copies 2, 1 page of 210 x 297 mm: "
                                "handed to the print queue as capture2-[0-9]+$")
                 .match(log.lines().at(0))
                 .hasMatch(),
             qPrintable(log.lines().at(0)));
    QCOMPARE(log.lines().at(1), "laventira: print: printer capture, copies 1: not printed, the job could not be "
                                "written (Error Printing text.)");
    QCOMPARE(m_jobs.jobs().size(), 1);
}

void TestPrinting::receiptOnRealPrinterMetrics()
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

void TestPrinting::printSystemThatDoesNotAnswer()
{
    // The print server stops answering (its process stopped): the print button's question
    // comes, then within the deadline the error box, and no print dialog that would ask the
    // server for its printers. Once it answers again, printing goes on.
    QFile pidFile(QFileInfo(m_jobs.path()).dir().filePath(QStringLiteral("cupsd.pid")));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t server = pid_t(pidFile.readAll().trimmed().toLong());
    QVERIFY(server > 0);
    showReceipt(receiptText(workedExampleReceipt()));
    DialogAnswerer answers;
    setPrintSystemDeadline(500);
    QCOMPARE(::kill(server, SIGSTOP), 0);
    answers.pressButton(QStringLiteral("&Yes"));
    clickPrint();
    QTRY_COMPARE(answers.seen().size(), 2);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    ::kill(server, SIGCONT);
    setPrintSystemDeadline(5000);
    const SeenDialog &error = answers.seen().at(1);
    QCOMPARE(error.text, QStringLiteral("The print system did not answer within 0.5 s."));
    QCOMPARE(error.title, applicationTitle());
    QCOMPARE(error.icon, QMessageBox::Critical);
    QVERIFY(m_jobs.jobs().isEmpty());
    printsAgain(answers);
}

KIOSK_TEST_MAIN(TestPrinting)
#include "tst_printing.moc"
