#include "postgresengine.h"

#include "databasesettings.h"
#include "errors.h"
#include "sqlstatement.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

namespace {

const char *const kDriver = "QPSQL";

// What a column of the server's type holds.
TableField::Kind kindOf(const QString &type)
{
    static const QStringList integers = {QStringLiteral("smallint"), QStringLiteral("integer"), QStringLiteral("bigint")};
    static const QStringList reals = {QStringLiteral("real"), QStringLiteral("double precision")};
    if (integers.contains(type))
        return TableField::Integer;
    if (reals.contains(type))
        return TableField::Real;
    if (type.startsWith(QLatin1String("numeric")))
        return TableField::Numeric;
    if (type == QLatin1String("text") || type.startsWith(QLatin1String("character")))
        return TableField::Text;
    return TableField::Any;
}

// The connection's libpq handle, null where the driver has none.
PGconn *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "PGconn*") != 0)
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

} // namespace

QString serverMessage(const QString &databaseText)
{
    QString text = databaseText.trimmed();
    // The driver appends the error's code on a line of its own: "(22P02)".
    static const QRegularExpression code(QStringLiteral("\\n\\([0-9A-Z]{5}\\)$"));
    text.remove(code);
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC):\\s+"));
    const QRegularExpressionMatch match = severity.match(text);
    if (match.hasMatch())
        text = text.mid(match.capturedLength()).section(QLatin1Char('\n'), 0, 0).trimmed();
    return text;
}

PostgresEngine::PostgresEngine(const QString &connection)
{
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(kDriver)))
        throw EDatabaseError(QStringLiteral("The PostgreSQL database driver (QPSQL) is not available"));
    QString error;
    m_options = driverConnectOptions(connection, &error);
    if (m_options.isEmpty())
        throw EDatabaseError(error);
}

QSqlDatabase PostgresEngine::connect(const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), connectionName);
    db.setConnectOptions(m_options);
    if (!db.open())
        throw EDatabaseError(message(db, db.lastError()));
    return db;
}

void PostgresEngine::reconnect(QSqlDatabase &db)
{
    // A server that went away (stopped, restarted, the connection cut) leaves the connection
    // broken; libpq notices it at the first statement after, which is refused. The next write
    // opens a new connection; where the server is still away, that is refused in libpq's words.
    PGconn *handle = handleOf(db);
    if (handle && PQstatus(handle) == CONNECTION_OK)
        return;
    db.close();
    if (!db.open())
        throw EDatabaseError(message(db, db.lastError()));
}

QString PostgresEngine::message(const QSqlDatabase &db, const QSqlError &error) const
{
    QString text = serverMessage(error.databaseText());
    if (text.isEmpty()) {
        // A statement on a connection that broke on the way reports nothing of its own.
        if (PGconn *handle = handleOf(db))
            text = QString::fromUtf8(PQerrorMessage(handle)).trimmed();
    }
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

void PostgresEngine::describe(const QSqlDatabase &db, const QString &table, QVector<TableField> &fields)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The table's columns, their types, which ones the server fills (an identity, a generated
    // column, a serial's default), and the primary key when it is a single column.
    runStatement(query,
                 QStringLiteral(
                     "SELECT a.attname, format_type(a.atttypid, NULL),"
                     " a.attidentity <> '' OR a.attgenerated <> ''"
                     "   OR coalesce(pg_get_expr(d.adbin, d.adrelid) LIKE 'nextval(%', false),"
                     " coalesce(k.conkey = ARRAY[a.attnum], false)"
                     " FROM pg_attribute a"
                     " LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum"
                     " LEFT JOIN pg_constraint k ON k.conrelid = a.attrelid AND k.contype = 'p'"
                     " WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped"),
                 {quotedIdentifier(table)});
    m_key.clear();
    QHash<QString, QPair<QString, bool>> columns;
    while (query.next()) {
        const QString name = query.value(0).toString();
        columns.insert(name, {query.value(1).toString(), query.value(2).toBool()});
        if (query.value(3).toBool())
            m_key = name;
    }
    for (TableField &field : fields) {
        const auto column = columns.value(field.name);
        field.kind = kindOf(column.first);
        field.readOnly = column.second;
    }
}

QString PostgresEngine::rowIdentity(const QStringList &columnNames) const
{
    // The primary key finds a row for as long as it exists. A table without one can only be
    // read (canWrite): "ctid" names a row until it is changed, enough for reading.
    if (!m_key.isEmpty() && columnNames.contains(m_key))
        return quotedIdentifier(m_key);
    return QStringLiteral("ctid");
}

bool PostgresEngine::canWrite(const QSqlDatabase &db, const QString &table)
{
    if (m_key.isEmpty())
        return false;
    // A plain table the connection's role may change; a view, or a role that may only read,
    // leaves the grid read-only.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    runStatement(query,
                 QStringLiteral("SELECT c.relkind IN ('r', 'p') AND has_table_privilege(c.oid, 'INSERT')"
                                " AND has_table_privilege(c.oid, 'UPDATE') AND has_table_privilege(c.oid, 'DELETE')"
                                " AND NOT pg_is_in_recovery()"
                                " FROM pg_class c WHERE c.oid = to_regclass(?)"),
                 {quotedIdentifier(table)});
    return query.next() && query.value(0).toBool();
}

QString PostgresEngine::beginWrite() const
{
    // Read committed: an UPDATE whose row another kiosk changed meanwhile is checked against
    // that kiosk's committed values, and touches no row when they differ.
    return QStringLiteral("BEGIN");
}

QString PostgresEngine::insertReturning() const
{
    return QStringLiteral(" RETURNING ") + (m_key.isEmpty() ? QStringLiteral("ctid") : quotedIdentifier(m_key));
}

QVariant PostgresEngine::insertedRow(QSqlQuery &insert)
{
    return insert.next() ? insert.value(0) : QVariant();
}
