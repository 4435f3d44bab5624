#include "tableengine.h"

#include "databasesettings.h"
#include "errors.h"
#include "postgresengine.h"
#include "sqliteengine.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Stands for a database that the settings file does not let the kiosk reach.
class RefusedEngine : public TableEngine
{
public:
    explicit RefusedEngine(QString reason) : m_reason(std::move(reason)) {}
    QSqlDatabase connect(const QString &) override { throw EDatabaseError(m_reason); }
    QString describe(const QSqlDatabase &, const QString &, QVector<TableField> &) override { return QString(); }
    bool canWrite(const QSqlDatabase &, const QString &) override { return false; }

private:
    QString m_reason;
};

} // namespace

std::unique_ptr<TableEngine> priceListEngine()
{
    const DatabaseSettings settings = readDatabaseSettings(QString::fromLatin1(kSettingsFileName));
    if (!settings.error.isEmpty())
        return std::make_unique<RefusedEngine>(settings.error);
    if (settings.engine == DatabaseSettings::Server)
        return std::make_unique<PostgresEngine>(settings.connection);
    return std::make_unique<SqliteEngine>(QStringLiteral("tavum.mdb"));
}

QString quotedIdentifier(const QString &identifier)
{
    QString name = identifier;
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString messageOf(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    // A server's error: the PostgreSQL driver adds the error's code on a line of its own,
    // "(22P02)", and the server starts with the severity, "ERROR:", and goes on with lines
    // that point into the statement, at the values it was given.
    static const QRegularExpression code(QStringLiteral("\\n\\([0-9A-Z]{5}\\)$"));
    text.remove(code);
    static const QRegularExpression severity(QStringLiteral("^(ERROR|FATAL|PANIC):\\s+"));
    const QRegularExpressionMatch match = severity.match(text);
    if (match.hasMatch())
        text = text.mid(match.capturedLength()).section(QLatin1Char('\n'), 0, 0).trimmed();
    return text;
}

void runStatement(QSqlQuery &query, const QString &sql, const QVariantList &binds)
{
    // A server prepares only what it can run with values (not BEGIN, COMMIT or SET).
    bool ok = binds.isEmpty() ? query.exec(sql) : query.prepare(sql);
    if (ok && !binds.isEmpty()) {
        for (const QVariant &bind : binds)
            query.addBindValue(bind);
        ok = query.exec();
    }
    if (!ok)
        throw EDatabaseError(messageOf(query.lastError()));
}
