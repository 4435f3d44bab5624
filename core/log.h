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

// A message as the log may hold it: the values it quotes ("…" or '…') left out, the names it
// quotes (of a column, a relation, a constraint, a table, a file, a socket, a database, a
// server "at" an address) kept. A database's message or an error box's text may quote what
// was typed into the price list.
QString logSafe(const QString &message);
