#include "printlines.h"

#include "errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <memory>

namespace {

std::unique_ptr<QPrinter> programPrinter;
// Whether a person has chosen the program's printer with OK in this run.
bool printerChosen = false;

// The job options of the CUPS print support (its properties dialog's "Advanced" page): the
// engine keeps them under this key of its own.
constexpr auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// An input/output failure of the printer device: the one failure that printing reports
// itself, with its own dialog.
struct PrinterIOError {
};

void showPrintError()
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("Error Printing text."),
                    QMessageBox::Ok);
    box.setObjectName(QStringLiteral("PrintErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

// The plain-text printer: a pen that writes runs of text left to right, cuts what does not
// fit, and moves down line by line and on to new pages.
class TextLayout
{
public:
    explicit TextLayout(const PrintMetrics &metrics) : m(metrics) {}

    void writeLine(const QString &line)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c != u'\t' && c != u'\n' && c != u'\f' && c != u'\r')
                continue;
            write(QStringView(line).mid(start, i - start));
            start = i + 1;
            if (c == u'\t')
                tab();
            else if (c == u'\n')
                newLine();
            else if (c == u'\f')
                newPage();
        }
        write(QStringView(line).mid(start));
        newLine();
    }

    QList<PrintedPage> pages{PrintedPage()};

private:
    void write(QStringView text)
    {
        while (!text.isEmpty()) {
            qsizetype length = fittingLength(text);
            // At the left edge at least one character goes on the line, however wide.
            if (length == 0 && x == 0)
                length = text.size() > 1 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2 : 1;
            int width = 0;
            if (length > 0) {
                const QStringView piece = text.first(length);
                width = m.textWidth(piece);
                if (m.textHeight > lineHeight)
                    lineHeight = m.textHeight + 2;
                pages.last().append(PrintedText{x, y, piece.toString()});
            }
            text = text.mid(length);
            if (!text.isEmpty())
                newLine();
            else
                x += width;
        }
    }

    // How many characters of the text fit in the room left on the line, never splitting
    // a character in two.
    qsizetype fittingLength(QStringView text) const
    {
        const int room = m.pageWidth - x;
        if (m.textWidth(text) <= room)
            return text.size();
        qsizetype low = 0;
        qsizetype high = text.size() - 1;
        while (low < high) {
            const qsizetype mid = (low + high + 1) / 2;
            if (m.textWidth(text.first(mid)) <= room)
                low = mid;
            else
                high = mid - 1;
        }
        if (low > 0 && text.at(low - 1).isHighSurrogate() && low < text.size() && text.at(low).isLowSurrogate())
            --low;
        return low;
    }

    void tab()
    {
        const int stop = std::max(1, m.averageCharWidth * 8);
        x = (x / stop + 1) * stop;
        if (x > m.pageWidth)
            newLine();
    }

    void newLine()
    {
        x = 0;
        y += lineHeight == 0 ? m.cellHeight : lineHeight;
        if (y > m.pageHeight - 2 * lineHeight)
            newPage();
        lineHeight = 0;
    }

    void newPage()
    {
        x = 0;
        y = 0;
        pages.append(PrintedPage());
    }

    const PrintMetrics &m;
    int x = 0;
    int y = 0;
    int lineHeight = 0;
};

// Writes the pages of one job on the printer and ends the job, even when writing fails.
// While the pages are handed over the screens may stay alive.
void writeJob(QPrinter &printer, const QStringList &lines, bool keepScreensAlive)
{
    QPainter painter;
    try {
        if (!painter.begin(&printer))
            throw PrinterIOError();
        const QFont font = printerTextFont();
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int ascent = QFontMetrics(font, &printer).ascent();
        const QList<PrintedPage> pages = layoutPrintedText(lines, printMetrics(&printer));
        for (qsizetype i = 0; i < pages.size(); ++i) {
            if (i > 0 && !printer.newPage())
                throw PrinterIOError();
            for (const PrintedText &piece : pages.at(i))
                painter.drawText(piece.x, piece.y + ascent, piece.text);
            if (keepScreensAlive)
                QCoreApplication::processEvents();
        }
        if (!painter.end() || printer.printerState() == QPrinter::Error)
            throw PrinterIOError();
    } catch (const PrinterIOError &) {
        if (painter.isActive())
            painter.end();
        throw;
    }
}

// Whether a document ends as a whole one does: its last cross-reference table stands
// where its trailer says, and the end-of-file mark follows.
bool completeDocument(const QByteArray &document)
{
    if (!document.startsWith("%PDF-") || !document.trimmed().endsWith("%%EOF"))
        return false;
    const qsizetype start = document.lastIndexOf("startxref");
    if (start < 0)
        return false;
    bool ok = false;
    const qint64 xref = document.mid(start + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    return ok && xref >= 0 && xref < start && document.mid(xref, 4) == "xref";
}

// The print engine writes a job into a spool file in the folder for temporary files
// (TMPDIR) and hands the queue whatever it managed to write: a write that fails there, on
// a full file system, goes unnoticed, and the queue gets a cut-off document or nothing.
// Qt reports none of it, so the same job is first written to a file of the program's own
// in that folder and read back; only when that is whole does the job go to the queue.
bool spoolFolderTakes(const QStringList &lines)
{
    QTemporaryFile proof(QDir(QDir::tempPath()).filePath(QStringLiteral("kiosk-job-XXXXXX")));
    if (!proof.open())
        return false;
    proof.close();
    std::unique_ptr<QPrinter> printer = copyOfPrinter();
    printer->setDocName(QString());
    printer->setOutputFileName(proof.fileName());
    try {
        writeJob(*printer, lines, false);
    } catch (const PrinterIOError &) {
        return false;
    }
    if (!proof.open())
        return false;
    return completeDocument(proof.readAll());
}

} // namespace

QPrinter &Printer()
{
    if (!programPrinter) {
        programPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The printer belongs to the print support of the running application.
        qAddPostRoutine(forgetPrinter);
    }
    return *programPrinter;
}

void requirePrinter()
{
    if (printerChosen)
        return;
    // Qt's printer falls back on the first queue when the system has no default; the
    // print system itself says whether there is one.
    const QPrinterInfo systemDefault = QPrinterInfo::defaultPrinter();
    if (systemDefault.isNull())
        throw EPrinter(QStringLiteral("There is no default printer currently selected"));
    Printer().setPrinterName(systemDefault.printerName());
}

std::unique_ptr<QPrinter> copyOfPrinter()
{
    const QPrinter &from = Printer();
    auto copy = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The settings the print dialog and its printer properties can change.
    copy->setPrinterName(from.printerName());
    copy->setPageLayout(from.pageLayout());
    copy->setCopyCount(from.copyCount());
    copy->setCollateCopies(from.collateCopies());
    copy->setPageOrder(from.pageOrder());
    copy->setDuplex(from.duplex());
    copy->setColorMode(from.colorMode());
    copy->printEngine()->setProperty(cupsOptions, from.printEngine()->property(cupsOptions));
    return copy;
}

void choosePrinter(std::unique_ptr<QPrinter> chosen)
{
    Printer();
    programPrinter = std::move(chosen);
    printerChosen = true;
}

void forgetPrinter()
{
    programPrinter.reset();
    printerChosen = false;
}

QFont printerTextFont()
{
    // Where "MS Sans Serif" exists only as a bitmap face it cannot be sized to a printer:
    // paper then gets the scalable face that stands in for it, as the system's font mapper
    // does it for printers.
    static const char *const faces[] = {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma"};
    QString family = QStringLiteral("Sans Serif");
    for (const char *face : faces) {
        const QString name = QString::fromLatin1(face);
        if (QFontDatabase::hasFamily(name) && QFontDatabase::isScalable(name)) {
            family = name;
            break;
        }
    }
    QFont font(family);
    font.setPointSize(8);
    return font;
}

PrintMetrics printMetrics(QPaintDevice *device)
{
    const QFontMetrics fm(printerTextFont(), device);
    PrintMetrics metrics;
    metrics.pageWidth = device->width();
    metrics.pageHeight = device->height();
    metrics.textHeight = fm.height();
    metrics.cellHeight = fm.height();
    metrics.averageCharWidth = fm.averageCharWidth();
    metrics.textWidth = [fm](QStringView text) { return fm.horizontalAdvance(text.toString()); };
    return metrics;
}

QList<PrintedPage> layoutPrintedText(const QStringList &lines, const PrintMetrics &metrics)
{
    TextLayout layout(metrics);
    for (const QString &line : lines)
        layout.writeLine(line);
    return layout.pages;
}

void PrintLines(const QStringList &lines)
{
    QPrinter &printer = Printer();
    if (printer.printerState() == QPrinter::Active)
        throw EPrinter(QStringLiteral("Printing in progress"));
    printer.setDocName(QString());
    try {
        if (!spoolFolderTakes(lines))
            throw PrinterIOError();
        writeJob(printer, lines, true);
    } catch (const PrinterIOError &) {
        showPrintError();
    }
}
