#include "printlines.h"

#include "errors.h"
#include "log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

namespace {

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

// The page of one job while it is written: on a roll whose printer takes any length, only
// as long as the job's text needs, so that the roll is cut below the text; afterwards the
// printer's paper as it was.
class JobPage
{
public:
    JobPage(QPrinter &printer, const QList<PrintedPage> &pages, const PrintMetrics &metrics)
        : m_printer(printer), m_paper(printer.pageLayout())
    {
        const QSizeF paper = m_paper.fullRect(QPageLayout::Point).size();
        const QMarginsF margins = m_paper.margins(QPageLayout::Point);
        const qreal depth = textDepth(pages, metrics) * 72.0 / printer.resolution();
        const qreal length = jobPageLength(paper, margins, QPrinterInfo(printer).supportsCustomPageSizes(), depth);
        if (length >= paper.height())
            return;
        m_printer.setPageSize(
            QPageSize(QSizeF(paper.width(), length), QPageSize::Point, QString(), QPageSize::ExactMatch));
        m_printer.setPageMargins(margins, QPageLayout::Point);
        m_changed = true;
        // The text was laid out for the paper's printable width: where the shorter page has
        // another one, the paper keeps its length.
        if (m_printer.width() != metrics.pageWidth)
            restore();
    }
    ~JobPage() { restore(); }

    // The job's page, for the technician's log: "58 x 31 mm".
    QString size() const
    {
        const QSizeF page = m_printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
        return QStringLiteral("%1 x %2 mm").arg(qRound(page.width())).arg(qRound(page.height()));
    }

private:
    void restore()
    {
        if (m_changed)
            m_printer.setPageLayout(m_paper);
        m_changed = false;
    }
    QPrinter &m_printer;
    const QPageLayout m_paper;
    bool m_changed = false;
};

// Writes the pages of one job on the printer and ends the job, even when writing fails.
// While the pages are handed over the screens may stay alive. Gives the job's pages, their
// number and size, for the technician's log.
QString writeJob(QPrinter &printer, const QStringList &lines, bool keepScreensAlive,
                 const ReceiptFormat &format = ReceiptFormat())
{
    const PrintMetrics metrics = printMetrics(&printer, format);
    const QList<PrintedPage> pages = layoutPrintedText(lines, metrics, format);
    const JobPage page(printer, pages, metrics);
    const QString printed =
        QStringLiteral("%1 page%2 of %3").arg(pages.size()).arg(pages.size() == 1 ? "" : "s", page.size());
    QPainter painter;
    try {
        if (!painter.begin(&printer))
            throw PrinterIOError();
        const QFont font = printerTextFont(format);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int ascent = QFontMetrics(font, &printer).ascent();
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
    return printed;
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

void refuseWhilePrinting(const QPrinter &printer)
{
    logEvent("print", QStringLiteral("printer %1, copies %2: refused, Printing in progress")
                          .arg(printer.printerName())
                          .arg(printer.copyCount()));
    throw EPrinter(QStringLiteral("Printing in progress"));
}

void PrintLines(const QStringList &lines)
{
    QPrinter &printer = Printer();
    if (printer.printerState() == QPrinter::Active)
        refuseWhilePrinting(printer);
    printer.setDocName(QString());
    // One line of the technician's log for each job: the printer, the copies, what came of it.
    const QString job = QStringLiteral("printer %1, copies %2").arg(printer.printerName()).arg(printer.copyCount());
    try {
        if (!spoolFolderTakes(lines))
            throw PrinterIOError();
        const QString printed = writeJob(printer, lines, true);
        logEvent("print", job + QStringLiteral(", ") + printed + QStringLiteral(": handed to the print queue"));
    } catch (const PrinterIOError &) {
        logEvent("print", job + QStringLiteral(": not printed, the printer failed (Error Printing text.)"));
        showPrintError();
    }
}
