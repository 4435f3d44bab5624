#pragma once

// Printing the receipt: the program's printer (printer.h), the plain-text layout of lines on
// paper (printlayout.h), and PrintLines, which writes the one on the other.
#include "printer.h"
#include "printlayout.h"

#include <QStringList>

class QPrinter;

// Prints the lines as plain text on the program's printer, one job per call: the job is
// written whole into a file (an input/output failure there, a folder for temporary files
// too full for the job included, shows "Error Printing text." with nothing printed), then
// handed to the print queue while the main loop goes on; a queue that refuses it or does not
// take it within the deadline shows "Error Printing text." too. Every other failure passes
// on to the caller. A second job while one is handed over raises EPrinter "Printing in
// progress". Every job, printed, failed or refused, leaves one line in the technician's log
// (area "print": the printer, the copies, the pages, what came of it).
void PrintLines(const QStringList &lines);

// Whether a job is being handed to the print queue.
bool printingInProgress();

// Raises EPrinter "Printing in progress" for a job asked for on this printer while the last
// one is being handed over, with its line in the technician's log.
[[noreturn]] void refuseWhilePrinting(const QPrinter &printer);

// How long the print queue may take to accept a job (30 seconds unless set here).
void setHandOverDeadline(int ms);
