#pragma once

#include <memory>

class QPrinter;

// The program's printer for this run: at first the system's default printer on its own
// default paper, later whatever the print dialog chose last with OK (printer, copies and its
// other settings).
QPrinter &Printer();

// Makes sure the program's printer names a print queue. Until a printer has been chosen
// with OK that is the print system's own default destination; raises EPrinter when there
// is none, even where queues exist, and when the print system does not say within a
// deadline whether it runs (a print server that has stopped answering).
void requirePrinter();

// How long requirePrinter() waits for the print system's answer (5 seconds unless set here).
void setPrintSystemDeadline(int ms);

// A printer of its own for the print dialog, set up as the program's printer: what the
// dialog changes stays there until choosePrinter() takes it.
std::unique_ptr<QPrinter> copyOfPrinter();
// The printer chosen with OK becomes the program's printer for this and later jobs, on the
// paper chosen for it where the printer has that paper, else on its own default paper.
void choosePrinter(std::unique_ptr<QPrinter> chosen);
// Forgets the choice: the next job starts again from the system's default printer. The
// run ends with this, when the receipt screen goes.
void forgetPrinter();
