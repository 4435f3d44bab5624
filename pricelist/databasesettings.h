#pragma once

#include <QString>

// Where the price list lives, from the optional settings file "kiosk.ini" of the working
// directory:
//
//     [database]
//     engine = postgresql          ; or sqlite, the default: the file "tavum.mdb"
//     connection = service=salon   ; a libpq connection string, for postgresql
//
// No secret belongs in the file: the server's password comes from ~/.pgpass (or the file
// PGPASSFILE names), which libpq reads itself; a file that holds one is refused.
struct DatabaseSettings {
    enum Engine { File, Server };

    Engine engine = File;
    // The libpq connection string (keyword=value pairs or a postgresql:// address).
    QString connection;
    // Why the settings file is refused, naming the file and the line where it is known; the
    // price list then stays closed.
    QString error;
};

// The settings file's name in the working directory.
inline const char *const kSettingsFileName = "kiosk.ini";

// Reads the settings file; a file that does not exist gives the file engine.
DatabaseSettings readDatabaseSettings(const QString &fileName);

// Whether the connection string holds a password (or may hold one: a string that libpq
// cannot read but that speaks of one).
bool connectionHoldsPassword(const QString &connection);

// The connection parameters as the database driver takes them: every keyword of the
// connection string, each value quoted as libpq reads it. Empty, with the reason in error,
// when the string cannot be parsed.
QString driverConnectOptions(const QString &connection, QString *error);
