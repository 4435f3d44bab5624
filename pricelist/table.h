#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

class QSqlQuery;
class TableEngine;

// One column of the open table as the grid edits it and the writes store it.
struct TableField {
    // What the column holds, from its declared type.
    enum Kind { Integer, Real, Numeric, Text, Any };

    QString name; // spelled as the table spells it
    Kind kind = Any;
    // The database assigns the value (the key "Код"): the grid cannot change it.
    bool readOnly = false;

    // Whether a typed character can be part of a value of this column.
    bool acceptsChar(QChar c) const;
    // The value a typed text stands for: nothing for an empty text, a number where the column
    // holds numbers and the text is one, else the text (the database decides if it fits).
    QVariant fromText(const QString &text) const;
    // How a stored value is shown and edited.
    static QString text(const QVariant &value);
};

// The price list's table: read whole when it opens into a copy that the grid works on, with
// each row the user leaves after a change and each deletion written through to the database
// at once, one committed transaction each, with the same statements for every engine.
//
// Row states: browsing; editing, from the first change of the current row; a new row, after
// insert(), which sits in the copy at its place until it is written or dropped.
class Table : public QObject
{
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    explicit Table(QObject *parent = nullptr);
    ~Table() override;

    void setEngine(std::unique_ptr<TableEngine> engine);
    void setTableName(const QString &tableName) { m_tableName = tableName; }

    // Connects and reads all rows; raises EDatabaseError with the database's message, the
    // table then staying closed.
    void open();
    // Closes the table; a change not yet written is discarded.
    void close();

    bool isActive() const { return m_state != Inactive; }
    // False when the database reports that the table cannot be changed.
    bool canModify() const { return m_canModify; }
    State state() const { return m_state; }
    bool isEmpty() const { return m_values.empty(); }
    // Rows of the copy, a new row included.
    int recordCount() const { return int(m_values.size()) / m_width; }
    // The current row, -1 when there is none.
    int recNo() const { return m_current; }
    // Whether the current row holds changes not yet written.
    bool modified() const { return m_changed.contains(true); }

    const QVector<TableField> &fields() const { return m_fields; }
    // The field of that name, letter case not regarded; -1 when the table lacks it.
    int findField(const QString &name) const;
    // A row's value as the grid shows it: the current row's changes while it is edited.
    QVariant value(int row, int field) const;

    // Starts editing the current row; on an empty table, starts a new row.
    void edit();
    // A new empty row before the current one, or after the last one.
    void insert(bool atEnd = false);
    void append() { insert(true); }
    // Writes the current row's changes (or the new row) in one transaction.
    void post();
    // Drops the current row's changes; a new row disappears.
    void cancel();
    // Deletes the current row from the database and the copy in one transaction.
    void remove();
    // Before leaving the current row: writes it when it was changed, drops it otherwise.
    void checkBrowseMode();
    // Moves to a row as the rows stand before the move, writing the row left when it was
    // changed and dropping it when it is a new row left unchanged.
    void moveTo(int row);
    // Changes a field of the current row, in editing or new, to the value the text stands for.
    void setText(int field, const QString &text);

signals:
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void rowChanged(int row);
    // The current row, or its state, changed.
    void currentChanged();
    // The fields are known (after open) or gone (after close).
    void fieldsChanged();

private:
    // A row as the copy holds it: the fields' values, then its identity where that is no field.
    using Row = QVector<QVariant>;
    struct TextCache;

    bool editing() const { return m_state == Edit || m_state == Insert; }
    void checkActive() const;
    void checkCanModify() const;
    Row rowAt(int row) const;
    void storeRow(int row, const Row &values);
    // Back to browsing on the current row, its changes written or dropped.
    void endEdit();
    // Takes the current row out of the copy and goes back to browsing on the row after it.
    void dropCurrentRow();
    void discardConnection();
    QString selectFrom() const;
    // Reads the row a query stands on.
    void readRow(const QSqlQuery &query, QVariant *row, TextCache &cache) const;
    // Reads the row of that identity as the database now holds it; false where it has none.
    bool readBack(Row &row) const;
    // Before writing the current row again after a COMMIT whose answer a broken connection
    // lost: whether that write is in the table, every value written being there. (Written
    // again blindly, a new row would be there twice, and a change would meet its own values
    // and be refused as another's.) If it is, the copy takes the row as the table holds it
    // and what was typed since is a change of that row.
    bool earlierWriteLanded();
    // Writes the current row's changes, or the new row, and gives it as the database holds it.
    Row writeRow();
    // Runs one write statement in a transaction of its own. For a row written (an update of
    // the row of updatedKey, else a new row, whose identity the engine gives), a write that
    // touched no row is refused, and the row is read back before the COMMIT.
    void write(const QString &sql, const QVariantList &binds, Row *written, const QVariant &updatedKey = QVariant());

    std::unique_ptr<TableEngine> m_engine;
    QString m_tableName;
    QString m_connectionName;
    QSqlDatabase m_db;

    QVector<TableField> m_fields;
    QString m_identity;  // the expression naming a row, from the engine
    int m_keyColumn = 0; // where a row holds its identity
    bool m_canModify = false;

    // The copy: the rows one after another in one array, each m_width values long.
    std::vector<QVariant> m_values;
    int m_width = 1;
    int m_current = -1;
    State m_state = Inactive;
    Row m_buffer; // the current row while it is edited
    QVector<bool> m_changed;
    // The current row's identity while the COMMIT of its last write may or may not have
    // reached the database (its answer lost with the connection); invalid otherwise.
    QVariant m_unsureKey;
};
