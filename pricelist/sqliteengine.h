#pragma once

#include "tableengine.h"

// The price list in an SQLite file, opened through Qt's SQLite driver.
class SqliteEngine : public TableEngine
{
public:
    // Raises EDatabaseError where the system has no SQLite driver: without it the price
    // list cannot exist at all.
    explicit SqliteEngine(const QString &fileName);

    QSqlDatabase connect(const QString &connectionName) override;
    QString describe(const QSqlDatabase &db, const QString &table, QVector<TableField> &fields) override;
    bool canWrite(const QSqlDatabase &db, const QString &table) override;
    QString selectColumn(const TableField &field) const override;
    // Takes the file's write lock at once, waiting out another program's lock for the busy timeout.
    QString beginWrite() const override { return QStringLiteral("BEGIN IMMEDIATE"); }
    // Another program's lock is waited out for the busy timeout, then a write is refused.
    int deadlineMs() const override;
    QString description() const override;
    QString nullSafeEquals(const QString &expression) const override;
    QString insertStatement(const QString &table, const QStringList &columns, const QString &identity) const override;
    QVariant writtenKey(QSqlQuery &query) const override;
    QString errorText(const QSqlError &error) const override;

    // SQLite's own check of the file's structure, and that the file holds whole pages, as
    // SQLite always writes it: a file cut short or overwritten raises EDatabaseError with
    // SQLite's first message, before anything is read from it.
    static void checkWhole(const QSqlDatabase &db, qint64 fileSize);

private:
    QString m_fileName;
};
