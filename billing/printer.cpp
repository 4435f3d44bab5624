#include "printer.h"

#include "errors.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>

namespace {

std::unique_ptr<QPrinter> programPrinter;
// Whether a person has chosen the program's printer with OK in this run.
bool printerChosen = false;

// The job options of the CUPS print support (its properties dialog's "Advanced" page): the
// engine keeps them under this key of its own.
constexpr auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The paper of a printer that its print queue describes: the paper it is set to where the
// printer has that paper, else the printer's own default paper; both with the margins the
// printer cannot print on. A queue that describes no paper leaves the printer as it is.
void takePrintersPaper(QPrinter &printer)
{
    const QPrinterInfo info(printer);
    QPageSize paper = info.defaultPageSize();
    if (!paper.isValid())
        return;
    const QPageSize current = printer.pageLayout().pageSize();
    for (const QPageSize &offered : info.supportedPageSizes()) {
        if (offered.isEquivalentTo(current))
            paper = offered;
    }
    if (!printer.setPageSize(paper))
        return;
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

// How long the print system may take to say whether it runs.
int printSystemDeadlineMs = 5000;

// Asks the print system for its default printer, with lpstat, and waits for the answer no longer
// than the deadline: Qt's print support, the print dialog included, asks the print server
// for its printers in the screen's thread, and CUPS waits a minute for each answer of a
// server that has stopped answering. A print system that is not there at all answers at once.
void requireAnsweringPrintSystem()
{
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-d")});
    if (!lpstat.waitForStarted(printSystemDeadlineMs) || lpstat.waitForFinished(printSystemDeadlineMs))
        return;
    lpstat.kill();
    lpstat.waitForFinished(1000);
    throw EPrinter(QStringLiteral("The print system did not answer within %1 s").arg(printSystemDeadlineMs / 1000.0));
}

} // namespace

void setPrintSystemDeadline(int ms)
{
    printSystemDeadlineMs = ms;
}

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
    requireAnsweringPrintSystem();
    if (printerChosen)
        return;
    // Qt's printer falls back on the first queue when the system has no default; the
    // print system itself says whether there is one.
    const QPrinterInfo systemDefault = QPrinterInfo::defaultPrinter();
    if (systemDefault.isNull())
        throw EPrinter(QStringLiteral("There is no default printer currently selected"));
    Printer().setPrinterName(systemDefault.printerName());
    takePrintersPaper(Printer());
}

std::unique_ptr<QPrinter> copyOfPrinter()
{
    const QPrinter &from = Printer();
    auto copy = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The settings the print dialog and its printer properties can change.
    copy->setPrinterName(from.printerName());
    // A page layout whose margins lie a rounding below the printer's own (4 mm against its
    // 11.34 points) is refused whole: the paper then comes alone, with the printer's margins.
    if (!copy->setPageLayout(from.pageLayout()) && copy->setPageSize(from.pageLayout().pageSize())) {
        const QPageLayout layout = copy->pageLayout();
        copy->setPageMargins(layout.minimumMargins(), layout.units());
    }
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
    // The print dialog keeps the last printer's paper and margins when the printer changes.
    Printer();
    takePrintersPaper(*chosen);
    programPrinter = std::move(chosen);
    printerChosen = true;
}

void forgetPrinter()
{
    programPrinter.reset();
    printerChosen = false;
}
