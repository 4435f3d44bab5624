#include "printlines.h"

#include "errors.h"
#include "guard.h"
#include "log.h"

#include <QDir>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimer>

#include <memory>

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

// How long the print queue may take to accept a job before the job counts as failed.
int handOverDeadlineMs = 30000;

// The job options of the CUPS print support (its properties dialog's "Advanced" page): the
// engine keeps them under this key of its own.
constexpr auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The page of a job on the printer's paper: on a roll whose printer takes any length, only
// as long as the job's text needs, so that the roll is cut below the text.
QPageLayout jobPage(const QPrinter &printer, const QList<PrintedPage> &pages, const PrintMetrics &metrics)
{
    const QPageLayout paper = printer.pageLayout();
    const QSizeF size = paper.fullRect(QPageLayout::Point).size();
    const QMarginsF margins = paper.margins(QPageLayout::Point);
    const qreal depth = textDepth(pages, metrics) * 72.0 / printer.resolution();
    const qreal length = jobPageLength(size, margins, QPrinterInfo(printer).supportsCustomPageSizes(), depth);
    if (length >= size.height())
        return paper;
    QPageLayout cut(QPageSize(QSizeF(size.width(), length), QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
    cut.setMargins(margins);
    return cut;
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

// One print job: its document, written into a file of the program's own in the folder for
// temporary files (TMPDIR) and read back whole, then handed to the print queue by the CUPS
// command lp, which the main loop waits for, up to a deadline. Qt's own printing would hand
// the job over inside the screen's thread with no deadline, and a file system too full for
// its spool file would go unnoticed.
class PrintJob : public QObject
{
public:
    PrintJob(const QPrinter &printer, const QStringList &lines, const ReceiptFormat &format = ReceiptFormat())
        : m_file(QDir(QDir::tempPath()).filePath(QStringLiteral("kiosk-job-XXXXXX")))
    {
        m_log = QStringLiteral("printer %1, copies %2").arg(printer.printerName()).arg(printer.copyCount());
        // A folder for temporary files that does not exist is no place for the job (Qt then
        // names none, and the file would go into the working folder).
        if (QDir::tempPath().isEmpty() || !m_file.open())
            throw PrinterIOError();
        m_file.close();
        QPrinter document(QPrinter::HighResolution);
        document.setOutputFormat(QPrinter::PdfFormat);
        document.setOutputFileName(m_file.fileName());
        document.setDocName(QString());
        document.setColorMode(printer.colorMode());
        // Laid out on the printer's paper, written on the job's page: the same but on a roll
        // that is cut below the text, where the printable width stays as it is.
        const PrintMetrics metrics = printMetrics(const_cast<QPrinter *>(&printer), format);
        const QList<PrintedPage> pages = layoutPrintedText(lines, metrics, format);
        document.setPageLayout(jobPage(printer, pages, metrics));
        if (document.width() != metrics.pageWidth)
            document.setPageLayout(printer.pageLayout());
        m_pageLayout = document.pageLayout();
        write(document, pages, format);
        if (!m_file.open() || !completeDocument(m_file.readAll()))
            throw PrinterIOError();
        m_file.close();
        const QSizeF page = m_pageLayout.fullRect(QPageLayout::Millimeter).size();
        m_log += QStringLiteral(", %1 page%2 of %3 x %4 mm")
                     .arg(pages.size())
                     .arg(pages.size() == 1 ? "" : "s")
                     .arg(qRound(page.width()))
                     .arg(qRound(page.height()));
        m_arguments = lpArguments(printer);
    }

    // Hands the document to the print queue; the job then ends by itself and goes.
    void handOver()
    {
        m_lp.setProcessChannelMode(QProcess::MergedChannels);
        connect(&m_lp, &QProcess::finished, this, guard([this](int code, QProcess::ExitStatus status) {
            const QString output = QString::fromLocal8Bit(m_lp.readAll()).trimmed();
            deleteLater();
            if (m_ended)
                return;
            if (status == QProcess::NormalExit && code == 0) {
                const QRegularExpressionMatch id =
                    QRegularExpression(QStringLiteral("request id is (\\S+)")).match(output);
                end(QStringLiteral("handed to the print queue") +
                    (id.hasMatch() ? QStringLiteral(" as ") + id.captured(1) : QString()));
            } else {
                fail(QStringLiteral("the print queue refused it: ") + output);
            }
        }));
        connect(&m_lp, &QProcess::errorOccurred, this, guard([this](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            deleteLater();
            fail(QStringLiteral("lp did not start: ") + m_lp.errorString());
        }));
        // The job goes once lp has ended, also after the deadline.
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, guard([this] {
            m_lp.kill();
            fail(QStringLiteral("the print queue did not take it within %1 s").arg(handOverDeadlineMs / 1000.0));
        }));
        m_deadline.start(handOverDeadlineMs);
        m_lp.start(QStringLiteral("lp"), m_arguments);
    }

    QString log() const { return m_log; }

private:
    void write(QPrinter &document, const QList<PrintedPage> &pages, const ReceiptFormat &format)
    {
        QPainter painter;
        if (!painter.begin(&document))
            throw PrinterIOError();
        const QFont font = printerTextFont(format);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const int ascent = QFontMetrics(font, &document).ascent();
        bool written = true;
        for (qsizetype i = 0; i < pages.size() && written; ++i) {
            if (i > 0 && !document.newPage())
                written = false;
            for (const PrintedText &piece : pages.at(i))
                painter.drawText(piece.x, piece.y + ascent, piece.text);
        }
        // The job is ended even when writing failed.
        if (!painter.end() || !written || document.printerState() == QPrinter::Error)
            throw PrinterIOError();
    }

    // What the print support of Qt tells the print queue of a job, given to lp.
    QStringList lpArguments(const QPrinter &printer) const
    {
        QStringList arguments{QStringLiteral("-d"), printer.printerName(), QStringLiteral("-t"), QString()};
        const auto option = [&arguments](const QString &name, const QString &value) {
            arguments << QStringLiteral("-o") << (value.isNull() ? name : name + u'=' + value);
        };
        option(QStringLiteral("media"), m_pageLayout.pageSize().key());
        if (printer.copyCount() > 1) {
            arguments << QStringLiteral("-n") << QString::number(printer.copyCount());
            if (printer.collateCopies())
                option(QStringLiteral("Collate"), QStringLiteral("True"));
        }
        switch (printer.duplex()) {
        case QPrinter::DuplexNone:
            option(QStringLiteral("sides"), QStringLiteral("one-sided"));
            break;
        case QPrinter::DuplexAuto:
        case QPrinter::DuplexLongSide:
            option(QStringLiteral("sides"), QStringLiteral("two-sided-long-edge"));
            break;
        case QPrinter::DuplexShortSide:
            option(QStringLiteral("sides"), QStringLiteral("two-sided-short-edge"));
            break;
        }
        if (m_pageLayout.orientation() == QPageLayout::Landscape)
            option(QStringLiteral("landscape"), QString());
        const QStringList chosen = const_cast<QPrinter &>(printer).printEngine()->property(cupsOptions).toStringList();
        for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
            option(chosen.at(i), chosen.at(i + 1));
        arguments << m_file.fileName();
        return arguments;
    }

    void end(const QString &result);
    void fail(const QString &why)
    {
        end(QStringLiteral("not printed, ") + why + QStringLiteral(" (Error Printing text.)"));
        showPrintError();
    }

    QTemporaryFile m_file;
    QPageLayout m_pageLayout;
    QString m_log;
    QStringList m_arguments;
    QProcess m_lp;
    QTimer m_deadline;
    bool m_ended = false;
};

// The job being handed to the print queue; none between jobs.
PrintJob *runningJob = nullptr;

void PrintJob::end(const QString &result)
{
    m_ended = true;
    m_deadline.stop();
    logEvent("print", m_log + QStringLiteral(": ") + result);
    if (runningJob == this)
        runningJob = nullptr;
}

} // namespace

bool printingInProgress()
{
    return runningJob != nullptr;
}

void refuseWhilePrinting(const QPrinter &printer)
{
    logEvent("print", QStringLiteral("printer %1, copies %2: refused, Printing in progress")
                          .arg(printer.printerName())
                          .arg(printer.copyCount()));
    throw EPrinter(QStringLiteral("Printing in progress"));
}

void setHandOverDeadline(int ms)
{
    handOverDeadlineMs = ms;
}

void PrintLines(const QStringList &lines)
{
    const QPrinter &printer = Printer();
    if (printingInProgress())
        refuseWhilePrinting(printer);
    std::unique_ptr<PrintJob> job;
    try {
        job = std::make_unique<PrintJob>(printer, lines);
    } catch (const PrinterIOError &) {
        logEvent("print", QStringLiteral("printer %1, copies %2: not printed, the job could not be written "
                                         "(Error Printing text.)")
                              .arg(printer.printerName())
                              .arg(printer.copyCount()));
        showPrintError();
        return;
    }
    runningJob = job.release();
    runningJob->handOver();
}
