#include "sqliteengine.h"

#include "errors.h"
#include "filereader.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <algorithm>

namespace {

const char *const kDriver = "QSQLITE";
// How long a write waits for another program's lock before it is refused.
const int kBusyTimeoutMs = 2000;

// The affinity SQLite gives a declared column type; a binary column takes anything.
TableField::Kind kindOf(const QString &declType)
{
    const QString type = declType.toUpper();
    const auto has = [&](const char *part) { return type.contains(QLatin1String(part)); };
    if (type.isEmpty() || type == QLatin1String("ANY") || has("BLOB"))
        return TableField::Any;
    if (has("INT"))
        return TableField::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT"))
        return TableField::Text;
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return TableField::Real;
    return TableField::Numeric;
}

// SQLite's words for an error: one line, as the engine's default gives them.
QString messageOf(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.driverText().trimmed() : text;
}

} // namespace

SqliteEngine::SqliteEngine(const QString &fileName) : m_fileName(fileName)
{
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(kDriver)))
        throw EDatabaseError(QStringLiteral("The SQLite database driver (QSQLITE) is not available"));
}

QSqlDatabase SqliteEngine::connect(const QString &connectionName)
{
    // A named pipe or a device is refused before SQLite opens it: reading one could wait for
    // ever. The descriptor is closed again before SQLite opens the file, so that closing it
    // cannot drop SQLite's locks on the file.
    qint64 fileSize = 0;
    {
        WorkingFile::Outcome outcome;
        const WorkingFile file(m_fileName, &outcome);
        if (outcome == WorkingFile::NotRegular)
            throw EDatabaseError(QStringLiteral("unable to open database file")); // SQLite's words for it
        fileSize = file.size();
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), connectionName);
    // "mode=rw": the file is opened for reading and writing where the system allows it,
    // for reading only where it does not, and never created.
    db.setDatabaseName(QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(m_fileName, "/")) +
                       QStringLiteral("?mode=rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!db.open())
        throw EDatabaseError(messageOf(db.lastError()));
    checkWhole(db, fileSize);
    return db;
}

void SqliteEngine::checkWhole(const QSqlDatabase &db, qint64 fileSize)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
        throw EDatabaseError(messageOf(query.lastError()));
    QString verdict = query.value(0).toString();
    if (verdict != QLatin1String("ok")) {
        const QString heading = QStringLiteral("*** in database main ***\n");
        if (verdict.startsWith(heading))
            verdict.remove(0, heading.size());
        throw EDatabaseError(verdict.section(QLatin1Char('\n'), 0, 0));
    }
    const qint64 pageSize =
        query.exec(QStringLiteral("PRAGMA page_size")) && query.next() ? query.value(0).toLongLong() : 0;
    if (pageSize > 0 && fileSize % pageSize != 0)
        throw EDatabaseError(QStringLiteral("database disk image is malformed")); // SQLite's words for it
}

QString SqliteEngine::describe(const QSqlDatabase &db, const QString &table, QVector<TableField> &fields)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    run(query, QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"), {table});
    int keyColumns = 0;
    QString key;
    QHash<QString, QString> types;
    while (query.next()) {
        types.insert(query.value(0).toString(), query.value(1).toString());
        if (query.value(2).toInt() > 0) {
            ++keyColumns;
            key = query.value(0).toString();
        }
    }
    QString identity;
    for (TableField &field : fields) {
        const QString type = types.value(field.name);
        field.kind = kindOf(type);
        // A single INTEGER PRIMARY KEY is the rowid itself, under the key's own name.
        field.readOnly =
            keyColumns == 1 && field.name == key && type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        if (field.readOnly && identity.isEmpty())
            identity = quotedIdentifier(field.name);
    }
    if (!identity.isEmpty())
        return identity;
    for (const char *candidate : {"rowid", "_rowid_", "oid"}) {
        const QString name = QString::fromLatin1(candidate);
        const bool shadowed = std::any_of(fields.begin(), fields.end(), [&](const TableField &field) {
            return field.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!shadowed)
            return name;
    }
    throw EDatabaseError(QStringLiteral("The table's columns hide its rowid"));
}

QString SqliteEngine::selectColumn(const TableField &field) const
{
    // A text column's bytes as they are stored: the driver would convert every text to UTF-16
    // one character at a time, where the table decodes only the texts that differ from the
    // row above, a third of the time at start-up.
    const QString name = quotedIdentifier(field.name);
    return field.kind == TableField::Text ? QStringLiteral("CAST(%1 AS BLOB)").arg(name) : name;
}

bool SqliteEngine::canWrite(const QSqlDatabase &db, const QString &table)
{
    // A write that touches no row asks SQLite without changing a byte: it refuses it where the
    // system does not let it write the file (it then opened the file for reading only) and
    // where table "1" is a view. Another program's lock means the file can be written, so it
    // is not waited for.
    QSqlQuery query(db);
    query.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    const bool written = query.exec(QStringLiteral("DELETE FROM %1 WHERE 0").arg(quotedIdentifier(table))) ||
                         query.lastError().nativeErrorCode() == QLatin1String("5"); // SQLITE_BUSY
    query.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kBusyTimeoutMs));
    return written;
}

int SqliteEngine::deadlineMs() const
{
    return kBusyTimeoutMs + 3000;
}

QString SqliteEngine::description() const
{
    return QStringLiteral("the database file %1").arg(m_fileName);
}

QString SqliteEngine::nullSafeEquals(const QString &expression) const
{
    return expression + QStringLiteral(" IS ?");
}

QString SqliteEngine::insertStatement(const QString &table, const QStringList &columns, const QString &) const
{
    if (columns.isEmpty())
        return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
    const QString comma = QStringLiteral(", ");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(comma), QStringList(columns.size(), QStringLiteral("?")).join(comma));
}

QVariant SqliteEngine::writtenKey(QSqlQuery &query) const
{
    // The row's identity is its rowid, which SQLite gives for the last row that the connection
    // wrote: the row's own where the statement wrote one, an earlier row's where a trigger
    // dropped it.
    return query.numRowsAffected() == 1 ? query.lastInsertId() : QVariant();
}

QString SqliteEngine::errorText(const QSqlError &error) const
{
    return messageOf(error);
}
