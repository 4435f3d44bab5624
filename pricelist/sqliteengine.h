#pragma once

#include "tableengine.h"

// The price list in an SQLite file, opened through Qt's SQLite driver.
class SqliteEngine : public TableEngine
{
public:
    // Raises EDatabaseError where the system has no SQLite driver: without it the price
    // list cannot exist at all.
    explicit SqliteEngine(const QString &fileName);

    QString fileName() const { return m_fileName; }
    // How long a write waits for another program's lock before it is refused.
    void setBusyTimeout(int ms) { m_busyTimeoutMs = ms; }

    QSqlDatabase connect(const QString &connectionName) override;
    void describe(const QSqlDatabase &db, const QString &table, QVector<TableField> &fields) override;
    QString rowIdentity(const QVector<TableField> &fields) const override;
    QString selectColumn(const TableField &field) const override;
    bool canWrite(const QSqlDatabase &db, const QString &table) override;
    QString beginWrite() const override;
    QVariant insertedRow(QSqlQuery &insert) override;

    // SQLite's own check of the file's structure, and that the file holds whole pages, as
    // SQLite always writes it: a file cut short or overwritten raises EDatabaseError with
    // SQLite's first message, before anything is read from it.
    static void checkWhole(const QSqlDatabase &db, qint64 fileSize);

private:
    QString m_fileName;
    int m_busyTimeoutMs = 2000;
};
