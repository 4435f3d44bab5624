#pragma once

#include "log.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVector>

#include <memory>
#include <utility>
#include <vector>

class TableChannel;
class TableEngine;
class TableThread;
struct PageRead;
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

// The price list's table, as the grid works on it: its rows in the order of their identity,
// read a page at a time as the grid shows them, with each row the user leaves after a change
// and each deletion written through to the database at once, one committed transaction each,
// with the same statements for every engine. Opening reads how many rows there are and the
// first page; a row not read yet shows blank until its page comes, and a few hundred pages
// stay read (pages of rows written or inserted here stay for as long as the table is open).
//
// The database is worked on a thread of its own, so that a database that is slow or silent
// never holds the screens: opening, reading and writing start here and end later, with
// opened() or openFailed(), rowsChanged(), and writeFinished(). Every wait has a deadline (the
// engine's); a database that does not answer within it is given up (openFailed(), a refused
// write, a read that failed) and the connection is cut.
//
// Row states: browsing; editing, from the first change of the current row; a new row, after
// insert(), which sits at its place until it is written or dropped. While a row's write (or
// deletion) is under way, or while the current row is being read, the table is busy: the row
// stays as it is until the answer comes.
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

    // Starts connecting and reading the first rows; opened() or openFailed() (with the
    // database's message, the table then staying closed) tells how it went. Raises
    // EDatabaseError where the table has no database.
    void open();
    // Closes the table; a change not yet written is discarded, a write under way is left to
    // land or not.
    void close();

    bool isActive() const { return m_state != Inactive; }
    bool isOpening() const { return m_opening; }
    // A row's write or deletion is under way, or the current row is not read yet (and its
    // last read did not fail: the grid then moves on, and editing the row reads it again).
    bool isBusy() const { return m_job != nullptr || m_untold > 0 || (!currentRead() && !m_currentFailed); }
    // Starts reading the current row's page where it is not read and no read of it is under
    // way; readFinished() follows.
    void readCurrent();
    // False when the database reports that the table cannot be changed.
    bool canModify() const { return m_canModify; }
    State state() const { return m_state; }
    bool isEmpty() const { return m_rows == 0; }
    // Rows, a new row included.
    int recordCount() const { return m_rows; }
    // The current row, -1 when there is none.
    int recNo() const { return m_current; }
    // Whether the current row holds changes not yet written.
    bool modified() const { return m_changed.contains(true); }
    // How long a request waits for the database's answer.
    int deadlineMs() const { return m_deadlineMs; }

    const QVector<TableField> &fields() const { return m_fields; }
    // The field of that name, letter case not regarded; -1 when the table lacks it.
    int findField(const QString &name) const;
    // A row's value as the grid shows it: the current row's changes while it is edited. A row
    // not read yet has none: its page is read, and rowsChanged() tells when it came.
    QVariant value(int row, int field) const;
    // Whether the row's values are there (a row out of range has none to read).
    bool isRead(int row) const;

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
    void rowsChanged(int first, int last);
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
    // The current row's read ended: read where the message is empty, else failed with it.
    void readFinished(const QString &message);
    // A read of other rows failed: they stay blank. Said once until a request goes through.
    void readFailed(const QString &message);

private:
    // A row's values: the fields', then its identity where that is no field.
    using Row = QVector<QVariant>;

    // A run of rows in the identities' order, read together. Its rows lie between its first
    // and last identity as they were when it was first read, so that it can be read again by
    // them, and a page beside it found by them; a page not read yet stands for as many rows as
    // it should hold. Pages of rows written here (a new row's identity lies past them) stay read.
    struct Page {
        int length = 0;
        bool read = false;
        bool reading = false;
        bool pinned = false;
        bool local = false; // made here for new rows: nothing of it is in the database to read
        QVariant firstKey, lastKey;
        mutable quint64 used = 0; // when it was last shown, for which pages to let go of first
        std::vector<QVariant> values;
    };

    bool editing() const { return m_state == Edit || m_state == Insert; }
    void checkActive() const;
    void checkCanModify() const;
    // The page of a row and where it stands in it.
    std::pair<int, int> locate(int row) const;
    void refreshStarts() const;
    int pageStart(int page) const;
    bool currentRead() const;
    Row rowAt(int row) const;
    void storeRow(int row, const Row &values);
    // Back to browsing on the current row, its changes written or dropped.
    void endEdit();
    // Takes the current row out and goes back to browsing on the row after it.
    void dropCurrentRow();
    void stopThread();
    void busyMayHaveChanged();

    // Reading: the pages the grid asked for, the read of one at a time.
    void want(int page) const;
    void sendRead();
    PageRead pageRead(int page) const;
    void readAnswered(int request, int page, std::shared_ptr<PageRead> read);
    void readDeadlinePassed();
    void pageUnread(int page, const QString &message);
    void letGoOfPages();
    void tellMoreRows();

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

    std::vector<Page> m_pages;
    mutable std::vector<int> m_starts; // each page's first row
    mutable bool m_startsStale = false;
    QVariant m_lastKey; // the highest identity at the opening: the rows read stop at it
    int m_rows = 0;
    int m_width = 1;
    int m_current = -1;
    State m_state = Inactive;
    Row m_buffer; // the current row while it is edited
    QVector<bool> m_changed;
    int m_session = 0; // counts the rows' editings
    // The write or deletion under way (sent, or waiting for a given-up one's answer).
    std::shared_ptr<RowWrite> m_job;
    bool m_jobSent = false;
    bool m_busy = false; // as last told

    mutable std::vector<int> m_wanted; // pages the grid showed unread, the latest last
    mutable QTimer m_readSoon;
    mutable quint64 m_clock = 0;
    QTimer m_readDeadline;
    int m_readRequest = 0; // the read whose answer is awaited, 0 for none
    int m_readPage = -1;
    int m_pagesRead = 0;
    bool m_readFailing = false;
    bool m_currentFailed = false; // the current row's last read failed
    int m_untold = 0;             // rows counted at the opening that the grid is not told of yet
    QTimer m_tell;
};
