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
    QVariant insertedRow(const QSqlQuery &insert) override;

private:
    QString m_fileName;
    int m_busyTimeoutMs = 2000;
};
