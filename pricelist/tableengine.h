#pragma once

#include "table.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>

#include <memory>

class QSqlError;
class QSqlQuery;

// An identifier in double quotes, as standard SQL writes it. Written here, not taken from the
// driver: Qt's escapeIdentifier() leaves a name holding brackets or starting with a quote as
// it is, and splits a name at its dots.
QString quotedIdentifier(const QString &identifier);

// What differs between the database engines that can hold the price list. The table reads
// and writes every engine with the same statements (identifiers quoted, values bound); where
// the engines' SQL differs, the table asks its engine for the words.
class TableEngine
{
public:
    virtual ~TableEngine() = default;

    // Opens a connection of its own under that name, never creating the database, and makes
    // sure the database is whole; raises EDatabaseError with the engine's message.
    virtual QSqlDatabase connect(const QString &connectionName) = 0;
    // Gives the table's columns their kinds and marks the ones the database fills. Returns the
    // expression naming a row for as long as it exists: a key column, else the engine's own.
    virtual QString describe(const QSqlDatabase &db, const QString &table, QVector<TableField> &fields) = 0;
    // Whether the connection may change the table at all.
    virtual bool canWrite(const QSqlDatabase &db, const QString &table) = 0;
    // The expression reading a column; a text may come as its UTF-8 bytes.
    virtual QString selectColumn(const TableField &field) const { return quotedIdentifier(field.name); }
    virtual QString beginWrite() const { return QStringLiteral("BEGIN"); }
    // Before each write: opens a broken connection again; raises EDatabaseError where it cannot.
    virtual void reconnect(QSqlDatabase & /*db*/) {}
    // After a refused COMMIT: whether the connection broke with it, so that the database may
    // have taken the write without the answer coming back.
    virtual bool connectionLost(const QSqlDatabase & /*db*/) const { return false; }
    // How long the table waits for the database's answer to one request, connecting included.
    virtual int deadlineMs() const { return 5000; }
    // The database as a message names it ("the database file tavum.mdb").
    virtual QString description() const { return QStringLiteral("the database"); }
    // The connection's socket, which the table shuts down to end a wait past its deadline;
    // -1 where there is none.
    virtual int socketOf(const QSqlDatabase & /*db*/) const { return -1; }

    // A condition that holds where the expression equals the value bound to its one "?",
    // two nulls counting as equal.
    virtual QString nullSafeEquals(const QString &expression) const = 0;
    // The statement that writes a new row into the table with values for those columns (quoted
    // names, the values bound in their order); with none, every column takes its default.
    // After it, writtenKey() gives the new row's identity.
    virtual QString insertStatement(const QString &table, const QStringList &columns,
                                    const QString &identity) const = 0;
    // The identity of the row that the statement of insertStatement() just wrote, read from
    // the query that ran it; invalid where it wrote none.
    virtual QVariant writtenKey(QSqlQuery &query) const = 0;
    // The engine's own words for an error, as the error box shows them.
    virtual QString errorText(const QSqlError &error) const;

    // Prepares the statement, binds the values in order and runs it (one without values runs
    // as it stands); raises EDatabaseError with the engine's words when it is refused.
    void run(QSqlQuery &query, const QString &sql, const QVariantList &binds = {}) const;
};

// An engine that the settings file can name (databasesettings.h): its name there, what it
// makes of the connection string, and the engine itself.
struct EngineKind {
    enum Check {
        Usable,
        Refused,    // the connection string cannot be used, for the reason given
        Unavailable // the engine cannot be reached from this system at all, for the reason given
    };

    // As the settings file writes it ("engine = ..."), in any letter case.
    const char *name;
    // Whether the engine takes a connection string; one that takes none ignores it.
    bool usesConnection;
    // Where the engine takes a password from, for a message that refuses one elsewhere; null
    // for an engine that needs none.
    const char *passwordPlace;
    // Whether the connection string holds a password, or may hold one.
    bool (*holdsPassword)(const QString &connection);
    // Whether the engine can be reached with that connection string; the reason where not.
    Check (*checkConnection)(const QString &connection, QString *reason);
    // The engine; raises EDatabaseError where the system lacks its driver.
    std::unique_ptr<TableEngine> (*make)(const QString &connection);
    // Loads what the engine needs before it is made, on a thread other than the screens';
    // null where it needs nothing loaded.
    void (*prepare)();
};

// Every engine that the settings file can name, the default first: the file "tavum.mdb".
const QVector<EngineKind> &engineKinds();
// The engine of that name, letter case not regarded; null where there is none.
const EngineKind *engineKind(const QString &name);

// The engine the settings file of the working directory names (databasesettings.h): the
// file "tavum.mdb" by default. A refused settings file gives an engine whose opening reports
// what is wrong with the file, so that the table stays closed.
std::unique_ptr<TableEngine> priceListEngine();
// Starts preparing the engine that the settings file names, on a thread of its own, so that
// making it later (priceListEngine()) finds it loaded. The PostgreSQL client library and its
// own libraries take 10 to 15 ms to load: made while the opening animation plays, the price
// list's screen would otherwise hold one of its frames back.
void preparePriceListEngine();
