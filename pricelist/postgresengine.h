#pragma once

#include "tableengine.h"

// The price list in a table on a PostgreSQL server, reached through Qt's PostgreSQL driver
// with a libpq connection string. The kiosk creates nothing on the server: the table must
// exist, with a primary key to find its rows by.
class PostgresEngine : public TableEngine
{
public:
    // Raises EDatabaseError where the system has no PostgreSQL driver: without it the price
    // list cannot exist at all.
    explicit PostgresEngine(const QString &connection);

    QSqlDatabase connect(const QString &connectionName) override;
    QString describe(const QSqlDatabase &db, const QString &table, QVector<TableField> &fields) override;
    bool canWrite(const QSqlDatabase &db, const QString &table) override;
    void reconnect(QSqlDatabase &db) override;
    bool connectionLost(const QSqlDatabase &db) const override;
    int deadlineMs() const override;
    QString description() const override;
    int socketOf(const QSqlDatabase &db) const override;

    // The wait for a connection where the connection string sets none (connect_timeout).
    static const int kDefaultConnectTimeout = 10;
    QString nullSafeEquals(const QString &expression) const override;
    QString insertStatement(const QString &table, const QStringList &columns, const QString &identity) const override;
    QVariant writtenKey(QSqlQuery &query) const override;
    QString errorText(const QSqlError &error) const override;

    // The server's words for an error: its first line, without the severity ("ERROR:") and the
    // error's code that the driver adds; the lines after point into the statement, at the
    // values it was given.
    static QString messageOf(const QSqlError &error);
    // Whether a kiosk can reach a server with that connection string (the settings file's
    // check): libpq must be there and read the string.
    static EngineKind::Check checkConnection(const QString &connection, QString *reason);
    // Loads the client library (Qt's driver loads on the table's own thread).
    static void prepare();
    // Where libpq reads a password from itself.
    static constexpr const char *kPasswordPlace = "~/.pgpass, or in the file that PGPASSFILE names";

private:
    QString m_options;                             // the connection string as the driver takes it
    QString m_key;                                 // the primary key's column, empty where the table has none
    int m_connectTimeout = kDefaultConnectTimeout; // seconds
    QString m_server;                              // the server's host (or socket folder) and port, for messages
};

// Whether the connection string holds a password (or may hold one: a string that libpq
// cannot read but that speaks of one).
bool connectionHoldsPassword(const QString &connection);

// The connection parameters as the database driver takes them: every keyword of the
// connection string, each value quoted as libpq reads it. Empty, with the reason in error,
// when the string cannot be parsed.
QString driverConnectOptions(const QString &connection, QString *error);
