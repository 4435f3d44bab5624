#pragma once

#include <QString>

// The technician's log: one plain line on standard error per event worth reading
// afterwards (the journal keeps a user unit's standard error), as
//     laventira: <area>: <text>
// with the area one word ("start", "error", "print", "pricelist", "server"). Line breaks
// and other control characters in the text are written as "\n" and the like, so that one
// event is always one line. Never log a password or a price list's rows.
void logEvent(const char *area, const QString &text);

// The line logEvent() writes, without its final line break.
QString logLine(const char *area, const QString &text);
