/*
 * Picks the storage engine for the price list from a settings file. The caller gets an engine
 * object in every case: an error in the settings is carried inside one and thrown only when a
 * connection is attempted.
 */
#include "engineselection.h"

#include "databasesettings.h"
#include "errors.h"
#include "postgresengine.h"
#include "sqliteengine.h"

namespace {

// Stands for a database that the settings file does not let the kiosk reach.
class RefusedEngine : public TableEngine
{
public:
    explicit RefusedEngine(QString reason) : m_reason(std::move(reason)) {}
    QSqlDatabase connect(const QString &) override { throw EDatabaseError(m_reason); }
    // Since connect always throws, this engine never yields a database to pass to the members
    // below, and they just return empty or negative answers.
    void describe(const QSqlDatabase &, const QString &, QVector<TableField> &) override {}
    QString rowIdentity(const QVector<TableField> &) const override { return QString(); }
    QString selectColumn(const TableField &) const override { return QString(); }
    bool canWrite(const QSqlDatabase &, const QString &) override { return false; }
    QString beginWrite() const override { return QString(); }
    QVariant insertedRow(QSqlQuery &) override { return QVariant(); }

private:
    QString m_reason;
};

} // namespace

std::unique_ptr<TableEngine> priceListEngine(const QString &settingsFile)
{
    const DatabaseSettings settings = readDatabaseSettings(settingsFile);
    // Tested before the engine kind, so settings with an error never lead to a real database.
    if (!settings.error.isEmpty())
        return std::make_unique<RefusedEngine>(settings.error);
    if (settings.engine == DatabaseSettings::Server)
        return std::make_unique<PostgresEngine>(settings.connection);
    return std::make_unique<SqliteEngine>(QStringLiteral("tavum.mdb"));
}
