#pragma once

#include <QString>
#include <QStringList>

// The private PostgreSQL server that the test run started (tests/cmake/postgres.cmake),
// reached through its socket folder as the superuser "kiosk", read back with psql.
namespace pgserver {

// The socket folder, empty (with a warning) when the test runs without a server.
QString host();
// A libpq connection string for a database of the server.
QString connection(const QString &database);
// Runs psql on the database: one statement or script, values unaligned, "|" between
// columns, one row a line. Returns the output; a refusal is a warning and exit code.
QString psql(const QString &database, const QString &sql, int *exitCode = nullptr);
// Runs psql on a database of another server (its socket folder); true where it went through.
bool psqlOn(const QString &host, const QString &database, const QString &sql);
// A fresh database of its own, empty (no table "1").
QString createDatabase();
// Table "1" in the database as assets/seed-postgres.sql makes it, with or without its rows.
bool loadSchema(const QString &database, bool withRows = true);
// The rows of table "1" as "a|b|c|..." lines, in "Код" order.
QStringList rows(const QString &database);
// Stops and starts the server, keeping its data.
bool stop();
bool start();
// Freezes the server's processes (SIGSTOP), or lets them go on (SIGCONT): a server that
// keeps its connections and answers nothing.
bool freeze(bool frozen);

} // namespace pgserver
