/*
 * Loads the PostgreSQL client library once and hands out one shared table of its functions. The
 * static's initialisation runs once even with several threads calling, and its outcome is kept:
 * after a failure, later calls return null with the same reason.
 */
#include "libpq.h"

#include <QLibrary>

#include <utility>

const LibPq *libPq(QString *error)
{
    static const std::pair<LibPq, QString> loaded = [] {
        // The library stays loaded to the end: Qt's PostgreSQL driver uses the same copy.
        QLibrary library(QStringLiteral("pq"), 5);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        LibPq f;
        QString why;
        const auto resolve = [&](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(library.resolve(name));
            if (!function)
                why = QStringLiteral("%1 has no function %2").arg(library.fileName(), QLatin1String(name));
            return function != nullptr;
        };
        if (!library.load())
            why = library.errorString();
        else if (resolve(f.conninfoParse, "PQconninfoParse") && resolve(f.conninfoFree, "PQconninfoFree") &&
                 resolve(f.freemem, "PQfreemem") && resolve(f.status, "PQstatus") && resolve(f.socket, "PQsocket"))
            return std::pair(f, QString());
        return std::pair(LibPq(),
                         QStringLiteral("The PostgreSQL client library (libpq.so.5) cannot be loaded: %1").arg(why));
    }();
    // One pointer stands for all five: a failed lookup discards the partly filled table for an
    // empty one, so status is set only when everything resolved.
    if (!loaded.first.status && error)
        *error = loaded.second;
    return loaded.first.status ? &loaded.first : nullptr;
}
