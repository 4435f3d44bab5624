#pragma once

#include "log.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

class TableChannel;
class TableEngine;
class TableThread;
struct RowWrite;
struct TableLayout;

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
// The database is worked on a thread of its own, so that a database that is slow or silent
// never holds the screens: opening and writing start here and end later, with opened() or
// openFailed(), and writeFinished(). Every wait has a deadline (the engine's); a database
// that does not answer within it is given up (openFailed(), or a refused write) and the
// connection is cut.
//
// Row states: browsing; editing, from the first change of the current row; a new row, after
// insert(), which sits in the copy at its place until it is written or dropped. While a row's
// write (or deletion) is under way the table is busy: the row stays as it is until the
// answer comes.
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

    // Starts connecting and reading all rows; opened() or openFailed() (with the database's
    // message, the table then staying closed) tells how it went. Raises EDatabaseError where
    // the table has no database.
    void open();
    // Closes the table; a change not yet written is discarded, a write under way is left to
    // land or not.
    void close();

    bool isActive() const { return m_state != Inactive; }
    bool isOpening() const { return m_opening; }
    // A row's write or deletion is under way.
    bool isBusy() const { return m_job != nullptr; }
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
    // How long a request waits for the database's answer.
    int deadlineMs() const { return m_deadlineMs; }

    const QVector<TableField> &fields() const { return m_fields; }
    // The field of that name, letter case not regarded; -1 when the table lacks it.
    int findField(const QString &name) const;
    // A row's value as the grid shows it: the current row's changes while it is edited.
    QVariant value(int row, int field) const;

    // Starts editing the current row; on an empty table, starts a new row.
    void edit();
    // A new empty row before the current one, or after the last one. False where the current
    // row's write had to start first (nothing is inserted then).
    bool insert(bool atEnd = false);
    bool append() { return insert(true); }
    // Starts writing the current row's changes (or the new row) in one transaction;
    // writeFinished() follows. False where there is nothing to write.
    bool post();
    // Drops the current row's changes; a new row disappears.
    void cancel();
    // Starts deleting the current row from the database, in one transaction; the row leaves
    // the copy when writeFinished() says it went. A new row is dropped at once (false).
    bool remove();
    // Before leaving the current row: drops it when it is unchanged and true; where it was
    // changed, starts its write and false.
    bool checkBrowseMode();
    // Moves to a row as the rows stand before the move, dropping the row left when it is a
    // new row left unchanged. False, without moving, where the row left was changed: its
    // write starts, and the move is to be asked again once it is written.
    bool moveTo(int row);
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
    // The opening's outcome.
    void opened();
    void openFailed(const QString &message);
    // A write or deletion ended: written where the message is empty, else refused with it
    // (the row then stays as it was, in editing with its typed values).
    void writeFinished(const QString &message);
    void busyChanged(bool busy);

private:
    // A row as the copy holds it: the fields' values, then its identity where that is no field.
    using Row = QVector<QVariant>;

    bool editing() const { return m_state == Edit || m_state == Insert; }
    void checkActive() const;
    void checkCanModify() const;
    Row rowAt(int row) const;
    void storeRow(int row, const Row &values);
    // Back to browsing on the current row, its changes written or dropped.
    void endEdit();
    // Takes the current row out of the copy and goes back to browsing on the row after it.
    void dropCurrentRow();
    void stopThread();

    // Requests to the connection's thread, each with the deadline of its answer.
    void startWrite(std::shared_ptr<RowWrite> job);
    void sendWrite();
    void writeAnswered(int request, std::shared_ptr<RowWrite> job);
    void openAnswered(int request, const QString &error, const TableLayout *layout, std::vector<QVariant> *values);
    void heard(int request);
    void deadlinePassed();
    QString silenceMessage() const;

    std::unique_ptr<TableEngine> m_engine;
    QString m_tableName;
    QString m_databaseName; // how a message names the database
    int m_deadlineMs = 5000;
    std::shared_ptr<TableChannel> m_channel;
    std::unique_ptr<TableThread> m_thread;
    QTimer m_deadline;
    int m_request = 0;  // the request whose answer is awaited, 0 for none
    int m_requests = 0; // requests made
    int m_given = 0;    // requests given up whose answers are still out
    bool m_opening = false;

    QVector<TableField> m_fields;
    int m_keyColumn = 0; // where a row holds its identity
    bool m_canModify = false;

    // The copy: the rows one after another in one array, each m_width values long.
    std::vector<QVariant> m_values;
    int m_width = 1;
    int m_current = -1;
    State m_state = Inactive;
    Row m_buffer; // the current row while it is edited
    QVector<bool> m_changed;
    int m_session = 0; // counts the rows' editings
    // The write or deletion under way (sent, or waiting for a given-up one's answer).
    std::shared_ptr<RowWrite> m_job;
    bool m_jobSent = false;
};
