#pragma once

// Printing the receipt: the program's printer (printer.h), the plain-text layout of lines on
// paper (printlayout.h), and PrintLines, which writes the one on the other.
#include "printer.h"
#include "printlayout.h"

#include <QStringList>

class QPrinter;

// Prints the lines as plain text on the program's printer, one job per call. An
// input/output failure of the printer, a spool folder that cannot take the whole job
// included, ends the job and shows "Error Printing text." with nothing printed;
// every other failure passes on to the caller. While the pages are handed over the
// event loop keeps running; a second job meanwhile raises EPrinter "Printing in progress".
void PrintLines(const QStringList &lines);

// Raises EPrinter "Printing in progress" for a job asked for on this printer while the last
// one is being handed over. Every job, printed, failed or refused, leaves one line in the
// technician's log (area "print": the printer, the copies, what came of it).
[[noreturn]] void refuseWhilePrinting(const QPrinter &printer);
