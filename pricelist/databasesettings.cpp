#include "databasesettings.h"

#include "libpq.h"

#include <QFile>
#include <QHash>
#include <QSettings>
#include <QStringList>

#include <memory>

namespace {

const QString kEngineKey = QStringLiteral("database/engine");
const QString kConnectionKey = QStringLiteral("database/connection");

using Options = std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption *)>;

// The connection string as libpq itself parses it (keyword=value pairs or an address).
Options parseConnection(const QString &connection, QString *error)
{
    const LibPq *pq = libPq(error);
    if (!pq)
        return Options(nullptr, [](PQconninfoOption *) {});
    char *message = nullptr;
    Options options(pq->conninfoParse(connection.toUtf8().constData(), &message), pq->conninfoFree);
    if (!options) {
        *error = message ? QString::fromUtf8(message).trimmed() : QStringLiteral("out of memory");
        pq->freemem(message);
    }
    return options;
}

// The line of each key and the first line that is neither a section, a key nor a comment.
// QSettings reads the values but knows no line numbers, and passes over a line it cannot
// read; the messages name the line, so the file is walked once more here.
struct Lines {
    QHash<QString, int> ofKey; // "section/key" (the section "General" left out) -> line
    int firstBad = 0;
};

Lines scanLines(const QByteArray &bytes)
{
    Lines lines;
    QString section;
    int number = 0;
    for (const QByteArray &raw : bytes.split('\n')) {
        ++number;
        const QString line = QString::fromUtf8(raw).trimmed();
        const int equals = line.indexOf(QLatin1Char('='));
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
            continue;
        } else if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            if (section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                section.clear();
        } else if (line.startsWith(QLatin1Char('[')) || equals <= 0) { // no key before the "="
            if (!lines.firstBad)
                lines.firstBad = number;
        } else {
            const QString key = line.left(equals).trimmed();
            lines.ofKey.insert(section.isEmpty() ? key : section + QLatin1Char('/') + key, number);
        }
    }
    return lines;
}

DatabaseSettings refused(const QString &fileName, int line, const QString &reason)
{
    DatabaseSettings settings;
    const QString where = line > 0 ? QStringLiteral("%1, line %2").arg(fileName).arg(line) : fileName;
    settings.error = QStringLiteral("The settings file %1 cannot be used: %2").arg(where, reason);
    return settings;
}

const QString kNoPassword = QStringLiteral(
    "a password does not belong in the settings file. Keep it in ~/.pgpass, or in the file that PGPASSFILE names");

} // namespace

DatabaseSettings readDatabaseSettings(const QString &fileName)
{
    if (!QFile::exists(fileName))
        return DatabaseSettings();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return refused(fileName, 0, file.errorString());
    const Lines lines = scanLines(file.readAll());

    const QSettings ini(fileName, QSettings::IniFormat);
    if (ini.status() == QSettings::AccessError)
        return refused(fileName, 0, QStringLiteral("it cannot be read"));

    // A password anywhere in the file is refused first, whatever else is wrong.
    const QStringList keys = ini.allKeys();
    for (const QString &key : keys) {
        if (key.section(QLatin1Char('/'), -1).trimmed().compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            return refused(fileName, lines.ofKey.value(key), kNoPassword);
    }
    const QVariant value = ini.value(kConnectionKey);
    const int connectionLine = lines.ofKey.value(kConnectionKey);
    // An unquoted comma makes QSettings read a list.
    const bool list = value.typeId() == QMetaType::QStringList;
    const QString connection = list ? value.toStringList().join(QLatin1Char(',')) : value.toString().trimmed();
    if (connectionHoldsPassword(connection))
        return refused(fileName, connectionLine, kNoPassword);
    if (list)
        return refused(fileName, connectionLine,
                       QStringLiteral("a connection string holding a comma must be written in double quotes"));

    if (ini.status() == QSettings::FormatError || lines.firstBad)
        return refused(fileName, lines.firstBad, QStringLiteral("this is not a line of a settings file"));

    const QString engine = ini.value(kEngineKey).toString().trimmed();
    const int engineLine = lines.ofKey.value(kEngineKey);
    DatabaseSettings settings;
    if (engine.isEmpty() || engine.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0)
        return settings;
    if (engine.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) != 0)
        return refused(fileName, engineLine,
                       QStringLiteral("unknown database engine \"%1\" (known: sqlite, postgresql)").arg(engine));
    if (connection.isEmpty())
        return refused(fileName, connectionLine ? connectionLine : engineLine,
                       QStringLiteral("the PostgreSQL connection string (connection = ...) is empty"));
    QString error;
    // Without the client library the file may be right, but no server can be reached.
    if (!libPq(&error)) {
        settings.error = error;
        return settings;
    }
    if (driverConnectOptions(connection, &error).isEmpty())
        return refused(fileName, connectionLine, error);
    settings.engine = DatabaseSettings::Server;
    settings.connection = connection;
    return settings;
}

bool connectionHoldsPassword(const QString &connection)
{
    if (connection.trimmed().isEmpty())
        return false;
    QString error;
    const Options options = parseConnection(connection, &error);
    if (!options)
        return connection.contains(QLatin1String("password"), Qt::CaseInsensitive);
    for (const PQconninfoOption *option = options.get(); option->keyword; ++option) {
        if (option->val && qstrcmp(option->keyword, "password") == 0)
            return true;
    }
    return false;
}

QString driverConnectOptions(const QString &connection, QString *error)
{
    const Options options = parseConnection(connection, error);
    if (!options)
        return QString();
    // The driver joins these to its own keywords, turning every ";" into a space: a value
    // may hold spaces (quoted) but no ";".
    QStringList parts;
    for (const PQconninfoOption *option = options.get(); option->keyword; ++option) {
        if (!option->val)
            continue;
        QString value = QString::fromUtf8(option->val);
        if (value.contains(QLatin1Char(';'))) {
            *error = QStringLiteral("the value of \"%1\" holds a \";\", which the database driver cannot pass on")
                         .arg(QString::fromUtf8(option->keyword));
            return QString();
        }
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        value.replace(QLatin1Char('\''), QLatin1String("\\'"));
        parts << QStringLiteral("%1='%2'").arg(QString::fromUtf8(option->keyword), value);
    }
    if (parts.isEmpty()) {
        *error = QStringLiteral("the connection string names no connection parameter");
        return QString();
    }
    return parts.join(QLatin1Char(' '));
}
