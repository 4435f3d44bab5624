#pragma once

#include <QString>

#include <libpq-fe.h>

// PostgreSQL's client library, loaded at the first call. A salon with one kiosk keeps its
// price list in the file and never needs it; linked into the program, libpq and what it
// pulls in (TLS, Kerberos, LDAP: some seventeen libraries) would be loaded and relocated at
// every start, before the first screen, and stay in memory. So QLibrary opens it only when
// the settings file names PostgreSQL, and the few functions the settings and the engine
// call are resolved by name, each typed by its declaration in libpq's own header.
struct LibPq {
    decltype(&PQconninfoParse) conninfoParse = nullptr;
    decltype(&PQconninfoFree) conninfoFree = nullptr;
    decltype(&PQfreemem) freemem = nullptr;
    decltype(&PQstatus) status = nullptr;
    decltype(&PQsocket) socket = nullptr;
};

// The library's functions, or null with the reason in error (a message for the error box)
// when it cannot be loaded.
const LibPq *libPq(QString *error);
