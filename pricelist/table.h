#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <vector>

class QSqlQuery;
struct sqlite3;

// One column of the open table as the grid edits it and the writes store it.
struct TableField
{
    // The column's type affinity, from its declared type.
    enum Kind { Integer, Real, Numeric, Text, Blob, Any };

    QString name;     // spelled as the table spells it
    QString declType; // as declared in the table
    Kind kind = Any;
    // The database assigns or computes the value (the integer key, a generated column), or
    // the value is binary: the grid cannot change it.
    bool readOnly = false;

    // Whether a typed character can be part of a value of this column.
    bool acceptsChar(QChar c) const;
    // The value a typed text stands for: nothing for an empty text, a number where the text
    // is one and the column holds numbers, else the text itself (the database decides
    // whether it can be stored).
    QVariant fromText(const QString &text) const;
    // How a stored value is shown and edited.
    static QString text(const QVariant &value);
};

// The price list's table: table "1" of an SQLite file, read whole when it opens into a
// copy that the grid works on, with each row the user leaves after a change and each
// deletion written through to the file at once, one committed transaction each.
//
// Row states: browsing; editing, from the first change of the current row; a new row,
// after insert() or append(). The new row sits in the copy at its place until it is
// written or dropped.
class Table : public QObject
{
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    explicit Table(QObject *parent = nullptr);
    ~Table() override;

    // The database file, relative names resolving against the working directory.
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    QString fileName() const { return m_fileName; }
    void setTableName(const QString &tableName) { m_tableName = tableName; }
    QString tableName() const { return m_tableName; }
    // How long a write waits for another program's lock before it is refused.
    void setBusyTimeout(int ms) { m_busyTimeoutMs = ms; }

    // Opens the existing file (never creating one) and reads all rows of the table.
    // Raises EDatabaseError with the database's message; the table then stays closed.
    void open();
    // Closes the table; a change not yet written is discarded.
    void close();

    bool isActive() const { return m_state != Inactive; }
    // False when the database reports that the table cannot be changed.
    bool canModify() const { return m_canModify; }
    State state() const { return m_state; }
    bool isEmpty() const { return m_rows.empty(); }
    // Rows of the copy, a new row included.
    int recordCount() const { return int(m_rows.size()); }
    // The current row, -1 when there is none.
    int recNo() const { return m_current; }
    // Whether the current row holds changes not yet written.
    bool modified() const;

    const QVector<TableField> &fields() const { return m_fields; }
    // The field of that name, letter case not regarded; -1 when the table lacks it.
    int findField(const QString &name) const;
    // A row's value as the grid shows it: the current row's changes while it is edited.
    QVariant value(int row, int field) const;

    // Starts editing the current row; on an empty table, starts a new row.
    void edit();
    // A new empty row before the current one / after the last one.
    void insert();
    void append();
    // Writes the current row's changes (or the new row) in one transaction.
    void post();
    // Drops the current row's changes; a new row disappears.
    void cancel();
    // Deletes the current row from the file and the copy in one transaction.
    void remove();
    // Before leaving the current row: writes it when it was changed, drops it otherwise.
    void checkBrowseMode();
    // Moves the current row by delta / to a row, as the rows stand before the move
    // (a new row left unchanged is dropped first). Writes the row left when it was changed.
    void moveBy(int delta);
    void moveTo(int row);

    // Changes a field of the current row, which must be in editing or a new row.
    void setValue(int field, const QVariant &value);
    void setText(int field, const QString &text);

signals:
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void rowChanged(int row);
    void stateChanged();
    void currentChanged();
    // The fields are known (after open) or gone (after close).
    void fieldsChanged();

private:
    struct Row
    {
        QVariant key; // the rowid; unused where the primary key columns identify the row
        QVector<QVariant> values;
    };

    void setCurrent(int row);
    void setState(State state);
    void checkActive() const;
    void checkCanModify() const;
    [[noreturn]] void fail(const QSqlQuery &query) const;
    [[noreturn]] void fail(const QString &message) const;
    // Prepares the statement, binds the values in order and runs it; raises on refusal.
    void run(QSqlQuery &query, const QString &sql, const QVariantList &binds) const;
    QString quoted(const QString &identifier) const;
    QString selectList() const;
    Row readRow(const QSqlQuery &query) const;
    void readRows(sqlite3 *handle, const QString &tableKind, std::vector<Row> &rows);
    void readFields(const QStringList &names, const QString &tableKind);
    // The condition that finds a row by its key, and the values it binds.
    QString keyCondition(const Row &row, QVariantList &binds) const;
    bool readBack(const QString &condition, const QVariantList &binds, Row &row) const;
    Row writeUpdate();
    Row writeInsert();
    void writeDelete();
    void dropCurrentRow();
    void discardConnection();

    QString m_fileName = QStringLiteral("tavum.mdb");
    QString m_tableName;
    int m_busyTimeoutMs = 2000;
    QString m_connectionName;
    QSqlDatabase m_db;

    QVector<TableField> m_fields;
    QString m_rowidName; // empty where the table has no rowid (a view, WITHOUT ROWID)
    QVector<int> m_primaryKey; // the fields identifying a row of a WITHOUT ROWID table
    bool m_canModify = false;

    std::vector<Row> m_rows;
    int m_current = -1;
    State m_state = Inactive;
    QVector<QVariant> m_buffer; // the current row's values while it is edited
    QVector<bool> m_changed;
};
