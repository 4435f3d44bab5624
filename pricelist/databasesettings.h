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
//
// The engines and their names are those of engineKinds() (tableengine.h).
struct DatabaseSettings {
    // The engine's name as engineKinds() spells it; empty for the default, the file.
    QString engine;
    // The connection string, for an engine that takes one.
    QString connection;
    // Why the settings file is refused, naming the file and the line where it is known; the
    // price list then stays closed.
    QString error;
};

// The settings file's name in the working directory.
inline const char *const kSettingsFileName = "kiosk.ini";

// Reads the settings file; a file that does not exist gives the file engine.
DatabaseSettings readDatabaseSettings(const QString &fileName);

// Whether a connection string speaks of a password (the word, or an address with the user's
// password in it), read without any engine's help.
bool mentionsPassword(const QString &connection);
