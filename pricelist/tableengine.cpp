/*
 * Turns the settings file into a database engine. The name found there is looked up in a fixed
 * table of engine kinds, whose function pointers make the engine and, where needed, load its
 * libraries beforehand. A settings error doesn't fail at that point: it travels inside an engine
 * that throws on connecting. The base class's helpers then run the statements and turn Qt's errors
 * into EDatabaseError.
 */
#include "tableengine.h"

#include "databasesettings.h"
#include "errors.h"
#include "postgresengine.h"
#include "sqliteengine.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThreadPool>

namespace {

// Stands for a database that the settings file does not let the kiosk reach.
class RefusedEngine : public TableEngine
{
public:
    explicit RefusedEngine(QString reason) : m_reason(std::move(reason)) {}
    // TableConnection::open() calls this before describe() and canWrite(), so the throw ends the
    // opening before their empty answers could count.
    QSqlDatabase connect(const QString &) override { throw EDatabaseError(m_reason); }
    QString describe(const QSqlDatabase &, const QString &, QVector<TableField> &) override { return QString(); }
    bool canWrite(const QSqlDatabase &, const QString &) override { return false; }
    QString nullSafeEquals(const QString &) const override { return QString(); }
    QString insertStatement(const QString &, const QStringList &, const QString &) const override { return QString(); }
    QVariant writtenKey(QSqlQuery &) const override { return QVariant(); }

private:
    QString m_reason;
};

EngineKind::Check takesAnyConnection(const QString &, QString *)
{
    return EngineKind::Usable;
}

std::unique_ptr<TableEngine> makeSqlite(const QString &)
{
    return std::make_unique<SqliteEngine>(QStringLiteral("tavum.mdb"));
}

std::unique_ptr<TableEngine> makePostgres(const QString &connection)
{
    return std::make_unique<PostgresEngine>(connection);
}

} // namespace

const QVector<EngineKind> &engineKinds()
{
    // Built at the first call and constant afterwards, so the pointers that engineKind() hands out
    // stay valid. The order matters: priceListEngine() falls back to the front entry.
    static const QVector<EngineKind> kinds = {
        {"sqlite", false, nullptr, mentionsPassword, takesAnyConnection, makeSqlite, nullptr},
        {"postgresql", true, PostgresEngine::kPasswordPlace, connectionHoldsPassword, PostgresEngine::checkConnection,
         makePostgres, PostgresEngine::prepare},
    };
    return kinds;
}

const EngineKind *engineKind(const QString &name)
{
    for (const EngineKind &kind : engineKinds()) {
        if (name.compare(QLatin1String(kind.name), Qt::CaseInsensitive) == 0)
            return &kind;
    }
    return nullptr;
}

std::unique_ptr<TableEngine> priceListEngine()
{
    const DatabaseSettings settings = readDatabaseSettings(QString::fromLatin1(kSettingsFileName));
    if (!settings.error.isEmpty())
        return std::make_unique<RefusedEngine>(settings.error);
    const EngineKind *kind = engineKind(settings.engine);
    // A name that matches no entry, an empty one included, gives the front entry, SQLite.
    return (kind ? kind : &engineKinds().front())->make(settings.connection);
}

void preparePriceListEngine()
{
    const DatabaseSettings settings = readDatabaseSettings(QString::fromLatin1(kSettingsFileName));
    // No fallback here: an unmatched name starts nothing, and a settings error is left for
    // priceListEngine() to report.
    const EngineKind *kind = engineKind(settings.engine);
    // The global pool waits for its work at the program's end.
    if (settings.error.isEmpty() && kind && kind->prepare)
        QThreadPool::globalInstance()->start(kind->prepare);
}

QString quotedIdentifier(const QString &identifier)
{
    QString name = identifier;
    // Doubled before the outer quotes go on, or those would be doubled too: a"b becomes "a""b".
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString TableEngine::errorText(const QSqlError &error) const
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.driverText().trimmed() : text;
}

void TableEngine::run(QSqlQuery &query, const QString &sql, const QVariantList &binds) const
{
    // A server prepares only what it can run with values (not BEGIN, COMMIT or SET).
    bool ok = binds.isEmpty() ? query.exec(sql) : query.prepare(sql);
    // Values bind by position, so their order must be that of the "?" marks. A refused prepare
    // skips this block, which leaves its own error in lastError().
    if (ok && !binds.isEmpty()) {
        for (const QVariant &bind : binds)
            query.addBindValue(bind);
        ok = query.exec();
    }
    if (!ok)
        throw EDatabaseError(errorText(query.lastError()));
}
