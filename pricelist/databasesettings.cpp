#include "databasesettings.h"

#include "tableengine.h"

#include "errors.h"
#include "filereader.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QTemporaryFile>

namespace {

// A settings file of a few lines; anything larger is no settings file.
constexpr qint64 kMaxSettingsBytes = 64 * 1024;

const QString kEngineKey = QStringLiteral("database/engine");
const QString kConnectionKey = QStringLiteral("database/connection");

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

QString knownEngines()
{
    QStringList names;
    for (const EngineKind &kind : engineKinds())
        names << QLatin1String(kind.name);
    return names.join(QStringLiteral(", "));
}

// Why a password is refused, and where the engines that need one take it from instead.
QString noPassword()
{
    QStringList places;
    for (const EngineKind &kind : engineKinds()) {
        if (kind.passwordPlace)
            places << QString::fromUtf8(kind.passwordPlace);
    }
    const QString reason = QStringLiteral("a password does not belong in the settings file");
    return places.isEmpty() ? reason : reason + QStringLiteral(". Keep it in ") + places.join(QStringLiteral("; or "));
}

} // namespace

DatabaseSettings readDatabaseSettings(const QString &fileName)
{
    if (!QFileInfo::exists(fileName) && !QFileInfo(fileName).isSymLink())
        return DatabaseSettings();
    // Read as every working file is (filereader.h): a named pipe, a device or a socket in its
    // place holds nothing up, and neither does a file too large to be a settings file. QSettings
    // then reads the copy of what was read, never the file again.
    QByteArray bytes;
    try {
        bytes = readWholeFile(fileName, kMaxSettingsBytes);
    } catch (const Exception &e) {
        return refused(fileName, 0, e.message());
    }
    const Lines lines = scanLines(bytes);
    QTemporaryFile copy;
    if (!copy.open() || copy.write(bytes) != bytes.size() || !copy.flush())
        return refused(fileName, 0, QStringLiteral("it cannot be read"));
    const QSettings ini(copy.fileName(), QSettings::IniFormat);
    if (ini.status() == QSettings::AccessError)
        return refused(fileName, 0, QStringLiteral("it cannot be read"));

    // The engine the file names; an unknown one is refused below, after the passwords.
    const QString engine = ini.value(kEngineKey).toString().trimmed();
    const int engineLine = lines.ofKey.value(kEngineKey);
    const EngineKind *kind = engine.isEmpty() ? &engineKinds().front() : engineKind(engine);

    // A password anywhere in the file is refused first, whatever else is wrong.
    const QStringList keys = ini.allKeys();
    for (const QString &key : keys) {
        if (key.section(QLatin1Char('/'), -1).trimmed().compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            return refused(fileName, lines.ofKey.value(key), noPassword());
    }
    const QVariant value = ini.value(kConnectionKey);
    const int connectionLine = lines.ofKey.value(kConnectionKey);
    // An unquoted comma makes QSettings read a list.
    const bool list = value.typeId() == QMetaType::QStringList;
    const QString connection = list ? value.toStringList().join(QLatin1Char(',')) : value.toString().trimmed();
    // Only the engine that reads the string knows all the ways it can hold a password; for
    // any other, the mention of one is enough.
    if (!connection.isEmpty() && (kind ? kind->holdsPassword : mentionsPassword)(connection))
        return refused(fileName, connectionLine, noPassword());
    if (list)
        return refused(fileName, connectionLine,
                       QStringLiteral("a connection string holding a comma must be written in double quotes"));

    if (ini.status() == QSettings::FormatError || lines.firstBad)
        return refused(fileName, lines.firstBad, QStringLiteral("this is not a line of a settings file"));

    if (!kind)
        return refused(fileName, engineLine,
                       QStringLiteral("unknown database engine \"%1\" (known: %2)").arg(engine, knownEngines()));
    DatabaseSettings settings;
    if (kind != &engineKinds().front())
        settings.engine = QLatin1String(kind->name);
    if (!kind->usesConnection)
        return settings;
    QString reason;
    switch (kind->checkConnection(connection, &reason)) {
    case EngineKind::Usable:
        break;
    case EngineKind::Refused:
        return refused(fileName, connectionLine ? connectionLine : engineLine, reason);
    case EngineKind::Unavailable:
        return DatabaseSettings{QString(), QString(), reason};
    }
    settings.connection = connection;
    return settings;
}

bool mentionsPassword(const QString &connection)
{
    static const QRegularExpression address(QStringLiteral("://[^/@]*:[^/@]*@"));
    return connection.contains(QLatin1String("password"), Qt::CaseInsensitive) || connection.contains(address);
}
