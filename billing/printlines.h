#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>

class QPaintDevice;
class QPrinter;

// The program's printer for this run: at first the system's default printer, later
// whatever the print dialog chose last with OK (printer, copies and its other settings).
QPrinter &Printer();

// Makes sure the program's printer names a print queue. Until a printer has been chosen
// with OK that is the print system's own default destination; raises EPrinter when there
// is none, even where queues exist.
void requirePrinter();

// A printer of its own for the print dialog, set up as the program's printer: what the
// dialog changes stays there until choosePrinter() takes it.
std::unique_ptr<QPrinter> copyOfPrinter();
// The printer chosen with OK becomes the program's printer for this and later jobs.
void choosePrinter(std::unique_ptr<QPrinter> chosen);
// Forgets the choice: the next job starts again from the system's default printer. The
// run ends with this, when the receipt screen goes.
void forgetPrinter();

// Prints the lines as plain text on the program's printer, one job per call. An
// input/output failure of the printer, a spool folder that cannot take the whole job
// included, ends the job and shows "Error Printing text." with nothing printed;
// every other failure passes on to the caller. While the pages are handed over the
// event loop keeps running; a second job meanwhile raises EPrinter "Printing in progress".
void PrintLines(const QStringList &lines);

// The plain-text printer's font: 8-point "MS Sans Serif", sized by the device it is used on.
QFont printerTextFont();

// What the plain-text layout needs to know of the printer, in printer pixels.
struct PrintMetrics {
    int pageWidth = 0; // the printable area
    int pageHeight = 0;
    int textHeight = 0;       // the height of a drawn piece of text
    int cellHeight = 0;       // the font's character-cell height
    int averageCharWidth = 0; // tab stops lie eight of these apart
    std::function<int(QStringView)> textWidth;
};

// The metrics of the printer font on a device.
PrintMetrics printMetrics(QPaintDevice *device);

// One piece of text and where its top-left corner goes on the page.
struct PrintedText {
    int x = 0;
    int y = 0;
    QString text;
    bool operator==(const PrintedText &other) const { return x == other.x && y == other.y && text == other.text; }
};
using PrintedPage = QList<PrintedText>;

// The layout of the lines on paper: which text goes on which page, and where. A job
// always has at least one page, an empty one when nothing is written.
QList<PrintedPage> layoutPrintedText(const QStringList &lines, const PrintMetrics &metrics);
