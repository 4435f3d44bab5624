#include "libpq.h"

#include <QLibrary>

namespace {

struct Loaded {
    LibPq functions;
    QString error;
};

template <typename Function> bool resolve(QLibrary &library, const char *name, Function &function, QString *error)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    if (!function)
        *error = QStringLiteral("%1 has no function %2").arg(library.fileName(), QLatin1String(name));
    return function != nullptr;
}

Loaded load()
{
    Loaded loaded;
    // The library stays loaded to the end: Qt's PostgreSQL driver uses the same copy.
    QLibrary library(QStringLiteral("pq"), 5);
    library.setLoadHints(QLibrary::PreventUnloadHint);
    QString why;
    LibPq &f = loaded.functions;
    if (!library.load())
        why = library.errorString();
    else if (resolve(library, "PQconninfoParse", f.conninfoParse, &why) &&
             resolve(library, "PQconninfoFree", f.conninfoFree, &why) &&
             resolve(library, "PQfreemem", f.freemem, &why) && resolve(library, "PQstatus", f.status, &why))
        return loaded;
    loaded.functions = LibPq();
    loaded.error = QStringLiteral("The PostgreSQL client library (libpq.so.5) cannot be loaded: %1").arg(why);
    return loaded;
}

} // namespace

const LibPq *libPq(QString *error)
{
    static const Loaded loaded = load();
    if (!loaded.functions.status) {
        if (error)
            *error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}
