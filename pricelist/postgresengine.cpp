#include "postgresengine.h"

#include "errors.h"
#include "libpq.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <memory>

#include <algorithm>

namespace {

const char *const kDriver = "QPSQL";

// What a column of the server's type holds.
TableField::Kind kindOf(const QString &type)
{
    if (type == QLatin1String("smallint") || type == QLatin1String("integer") || type == QLatin1String("bigint"))
        return TableField::Integer;
    if (type == QLatin1String("real") || type == QLatin1String("double precision"))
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
    // The driver names the handle by libpq's own struct.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

// Whether libpq knows the connection to be in that state.
bool hasStatus(const QSqlDatabase &db, ConnStatusType status)
{
    PGconn *handle = handleOf(db);
    const LibPq *pq = libPq(nullptr);
    return handle && pq && pq->status(handle) == status;
}

// Settings of each new connection: a write waits for another kiosk's hold on a row as long
// as a write to the file waits for another program's lock, then it is refused.
void open(QSqlDatabase &db)
{
    if (!db.open())
        throw EDatabaseError(PostgresEngine::messageOf(db.lastError()));
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SET lock_timeout = 2000")))
        throw EDatabaseError(PostgresEngine::messageOf(query.lastError()));
}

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

} // namespace

PostgresEngine::PostgresEngine(const QString &connection)
{
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(kDriver)))
        throw EDatabaseError(QStringLiteral("The PostgreSQL database driver (QPSQL) is not available"));
    QString error;
    m_options = driverConnectOptions(connection, &error);
    if (m_options.isEmpty())
        throw EDatabaseError(error);
    // Every wait has a deadline: libpq waits for ever for a server that took the connection
    // and never answers, unless connect_timeout says otherwise.
    QHash<QByteArray, QString> given;
    if (const LibPq *pq = libPq(nullptr)) {
        char *message = nullptr;
        if (PQconninfoOption *options = pq->conninfoParse(connection.toUtf8().constData(), &message)) {
            for (const PQconninfoOption *option = options; option->keyword; ++option) {
                if (option->val)
                    given.insert(option->keyword, QString::fromUtf8(option->val));
            }
            pq->conninfoFree(options);
        }
        pq->freemem(message);
    }
    bool ok = false;
    const int timeout = given.value("connect_timeout").toInt(&ok);
    if (ok && timeout > 0)
        m_connectTimeout = std::max(timeout, 2); // libpq's own least
    else
        m_options += QStringLiteral(" connect_timeout='%1'").arg(kDefaultConnectTimeout);
    const QString host = given.value("host", given.value("hostaddr"));
    const QString port = given.value("port");
    if (!host.isEmpty())
        m_server = port.isEmpty() ? host : QStringLiteral("%1 port %2").arg(host, port);
    else if (given.contains("service"))
        m_server = QStringLiteral("of service %1").arg(given.value("service"));
}

int PostgresEngine::deadlineMs() const
{
    // Connecting again, then a write that waits out another kiosk's hold on its row.
    return m_connectTimeout * 1000 + 3000;
}

QString PostgresEngine::description() const
{
    return m_server.isEmpty() ? QStringLiteral("the PostgreSQL server")
                              : QStringLiteral("the PostgreSQL server %1").arg(m_server);
}

int PostgresEngine::socketOf(const QSqlDatabase &db) const
{
    PGconn *handle = handleOf(db);
    const LibPq *pq = libPq(nullptr);
    return handle && pq ? pq->socket(handle) : -1;
}

QSqlDatabase PostgresEngine::connect(const QString &connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(kDriver), connectionName);
    db.setConnectOptions(m_options);
    open(db);
    return db;
}

void PostgresEngine::reconnect(QSqlDatabase &db)
{
    // A server that went away (stopped, restarted, the connection cut) leaves the connection
    // broken; libpq notices it at the first statement after, which is refused. The next write
    // opens a new connection; where the server is still away, that is refused in libpq's words.
    // A write refused this way never reached COMMIT, and the server rolled it back: the row
    // written now is its only copy.
    if (hasStatus(db, CONNECTION_OK))
        return;
    db.close();
    open(db);
}

bool PostgresEngine::connectionLost(const QSqlDatabase &db) const
{
    return hasStatus(db, CONNECTION_BAD);
}

QString PostgresEngine::describe(const QSqlDatabase &db, const QString &table, QVector<TableField> &fields)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The table's columns, their types, which ones the server fills (an identity, a generated
    // column, a serial's default), and the primary key when it is a single column.
    run(query,
        QStringLiteral("SELECT a.attname, format_type(a.atttypid, NULL),"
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
        // The key names the row: the grid does not change it, whoever assigns it.
        field.readOnly = column.second || field.name == m_key;
    }
    // The primary key finds a row for as long as it exists. A table without one can only be
    // read (canWrite): "ctid" names a row until it is changed, enough for reading.
    return m_key.isEmpty() ? QStringLiteral("ctid") : quotedIdentifier(m_key);
}

bool PostgresEngine::canWrite(const QSqlDatabase &db, const QString &table)
{
    if (m_key.isEmpty())
        return false;
    // A plain table the connection's role may change; a view, or a role that may only read,
    // leaves the grid read-only.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    run(query,
        QStringLiteral("SELECT c.relkind IN ('r', 'p') AND has_table_privilege(c.oid, 'INSERT')"
                       " AND has_table_privilege(c.oid, 'UPDATE') AND has_table_privilege(c.oid, 'DELETE')"
                       " AND NOT pg_is_in_recovery()"
                       " FROM pg_class c WHERE c.oid = to_regclass(?)"),
        {quotedIdentifier(table)});
    return query.next() && query.value(0).toBool();
}

QString PostgresEngine::nullSafeEquals(const QString &expression) const
{
    return expression + QStringLiteral(" IS NOT DISTINCT FROM ?");
}

QString PostgresEngine::insertStatement(const QString &table, const QStringList &columns, const QString &identity) const
{
    // The server tells the new row's key in the statement's answer.
    const QString comma = QStringLiteral(", ");
    const QString values =
        columns.isEmpty() ? QStringLiteral("DEFAULT VALUES")
                          : QStringLiteral("(%1) VALUES (%2)")
                                .arg(columns.join(comma), QStringList(columns.size(), QStringLiteral("?")).join(comma));
    return QStringLiteral("INSERT INTO %1 %2 RETURNING %3").arg(table, values, identity);
}

QVariant PostgresEngine::writtenKey(QSqlQuery &query) const
{
    // No row in the answer: a trigger dropped the row.
    return query.next() ? query.value(0) : QVariant();
}

QString PostgresEngine::errorText(const QSqlError &error) const
{
    return messageOf(error);
}

QString PostgresEngine::messageOf(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    static const QRegularExpression code(QStringLiteral("\\n\\([0-9A-Z]{5}\\)$"));
    text.remove(code);
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC):\\s+"));
    const QRegularExpressionMatch match = severity.match(text);
    if (match.hasMatch())
        text = text.mid(match.capturedLength()).section(QLatin1Char('\n'), 0, 0).trimmed();
    return text;
}

void PostgresEngine::prepare()
{
    libPq(nullptr);
}

EngineKind::Check PostgresEngine::checkConnection(const QString &connection, QString *reason)
{
    if (connection.isEmpty()) {
        *reason = QStringLiteral("the PostgreSQL connection string (connection = ...) is empty");
        return EngineKind::Refused;
    }
    // Without the client library the string may be right, but no server can be reached.
    if (!libPq(reason))
        return EngineKind::Unavailable;
    return driverConnectOptions(connection, reason).isEmpty() ? EngineKind::Refused : EngineKind::Usable;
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
