#pragma once

#include "tablefield.h"

#include <QSqlDatabase>
#include <QString>
#include <QVector>

class QSqlQuery;

// What differs between the database engines that can hold the price list. The table above
// reads and writes every engine with the same statements (identifiers quoted, values bound);
// only these few things are the engine's own.
class TableEngine
{
public:
    virtual ~TableEngine() = default;

    // Opens a connection of its own under that name, never creating the database, and makes
    // sure the database is whole; raises EDatabaseError with the engine's message.
    virtual QSqlDatabase connect(const QString &connectionName) = 0;
    // Gives the table's columns (named as the table spells them) their kinds and marks the
    // ones whose values the database assigns.
    virtual void describe(const QSqlDatabase &db, const QString &table, QVector<TableField> &fields) = 0;
    // An expression naming a row for as long as it exists, used to find the row again: the
    // table's key column where it has one the database assigns, else the engine's own row name.
    virtual QString rowIdentity(const QVector<TableField> &fields) const = 0;
    // The expression that reads a column. A text may come as its UTF-8 bytes, which the
    // table decodes.
    virtual QString selectColumn(const TableField &field) const = 0;
    // Whether the connection may change the table at all.
    virtual bool canWrite(const QSqlDatabase &db, const QString &table) = 0;
    // The order the rows are read in when the table opens, after "ORDER BY"; empty for the
    // order the database keeps them in.
    virtual QString readOrder(const QString & /*identity*/) const { return QString(); }
    // Before each write: makes sure the connection can take it (a connection that a server
    // going away broke is opened again); raises EDatabaseError where it cannot.
    virtual void reconnect(QSqlDatabase & /*db*/) {}
    // After a refused COMMIT: whether the connection broke with it, so that the database may
    // have taken the write without the answer coming back.
    virtual bool connectionLost(const QSqlDatabase & /*db*/) const { return false; }
    // The statement that begins a write transaction.
    virtual QString beginWrite() const = 0;
    // What follows an INSERT so that it gives the row it made ("RETURNING ..."), if anything.
    virtual QString insertReturning(const QString & /*identity*/) const { return QString(); }
    // The identity of the row that the INSERT just run has made.
    virtual QVariant insertedRow(QSqlQuery &insert) = 0;
};
