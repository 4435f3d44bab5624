#pragma once

#include "table.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QSqlQuery;
class TableEngine;

// The link between the table on the screen's thread and its connection on a thread of its own.
// The connection's thread hands its answers over here, and only while the table is there to
// take them; the table cuts the connection's socket where an answer is past its deadline,
// which ends a wait on a server that went silent at once (libpq then reports the connection
// broken).
class TableChannel
{
public:
    explicit TableChannel(QObject *receiver) : m_receiver(receiver) {}

    // From the connection's thread: runs the answer on the table's thread, if the table is still there.
    void answer(std::function<void()> answer);
    // From the table's thread: no answer is taken any more.
    void forget();
    // The connection's socket, -1 while there is none (set on the connection's thread).
    void setSocket(int socket);
    // From the table's thread: shuts the connection's socket down, ending any wait on it.
    void cut();

private:
    std::mutex m_mutex;
    QObject *m_receiver;
    int m_socket = -1;
};

// The rows of one read: a page of the grid's rows.
constexpr int kPageRows = 256;

// The table's layout, as the opening found it.
struct TableLayout {
    QVector<TableField> fields;
    QString identity;  // the expression naming a row, from the engine
    int keyColumn = 0; // where a row holds its identity
    int width = 1;     // the values of a row: the fields, then its identity where that is no field
    bool canModify = false;
    qint64 rows = 0;  // the rows the table held
    QVariant lastKey; // the highest identity then (null for no rows): later reads stop at it
};

// One read of rows, in the order of their identity: those between two identities (each bound
// left out or taken in; invalid for none), after skipping some, counted from the lower bound
// upwards or from the upper bound downwards. The rows come in the identities' order.
struct PageRead {
    QVariant low;
    bool lowIncluded = false;
    QVariant high;
    bool highIncluded = false;
    bool downwards = false;
    // Rows that have no identity to order them by (a view's rows have no rowid): counted in
    // the database's own order, bounds not regarded.
    bool byPosition = false;
    qint64 skip = 0;
    int count = 0;

    // The answer: the rows one after another, each the layout's width long, or the error.
    std::vector<QVariant> values;
    QString error;
    QString serverEvent; // as for a write
};

// One write of the table's current row (or its deletion), and how it went.
struct RowWrite {
    using Row = QVector<QVariant>;
    enum Kind { Update, Insert, Delete };

    Kind kind = Update;
    int session = 0;       // the row's editing, so that a late answer meets the same editing
    Row old;               // the row as read
    Row buffer;            // the row as typed
    QVector<bool> changed; // which fields were typed

    // The answer.
    bool done = false;
    QString error;
    Row written; // the row as the database holds it after the write
    // The connection to the server broke or came back with this job, in words for the log.
    QString serverEvent;
    // An earlier attempt of this editing turned out to have landed: the copy takes the row as
    // the table holds it, and what was typed since is a change of that row.
    bool landed = false;
    Row landedRow;
    QVector<bool> typedSince;
};

// The table's connection, on a thread of its own: everything that talks to the database.
// Created and used on that thread only (a connection belongs to the thread that opened it).
class TableConnection
{
public:
    using Row = QVector<QVariant>;

    TableConnection(std::unique_ptr<TableEngine> engine, QString tableName, std::shared_ptr<TableChannel> channel);
    ~TableConnection();

    // Connects and reads the layout, how many rows there are and the first page of them;
    // raises EDatabaseError. `progress` is called after each step, so that the table knows the
    // database still answers.
    TableLayout open(std::vector<QVariant> &values, const std::function<void()> &progress);
    // Reads the rows a read names; the answer goes into it.
    void read(PageRead &read);
    // Writes the row (or deletes it) in one transaction; the answer goes into the job.
    void write(RowWrite &job);
    // Remembers, for the next write of that editing, that the job's COMMIT may have landed
    // although its answer never reached the table (the table gave up waiting).
    void answerLost(const RowWrite &job);
    void close();

private:
    struct TextCache;

    QString selectFrom() const;
    void readRows(PageRead &read);
    // Before a request: opens a connection that broke again. After it: the change, for the log.
    void reconnect();
    QString connectionChange();
    void readRow(const QSqlQuery &query, QVariant *row, TextCache &cache) const;
    bool readBack(Row &row) const;
    // Before writing a row again after a COMMIT whose answer was lost: whether that write is
    // in the table, every value written being there. (Written again blindly, a new row would
    // be there twice, and a change would meet its own values and be refused as another's.)
    bool earlierWriteLanded(RowWrite &job);
    void writeRow(RowWrite &job);
    void deleteRow(RowWrite &job);
    // Runs one write statement in a transaction of its own and gives the key of the row it
    // wrote (an update or deletion of the row of rowKey, else a new row, whose identity the
    // engine gives): a write that touched no row is refused. For a row written, the row is
    // read back before the COMMIT, and refused where the database did not keep it.
    QVariant runWrite(const QString &sql, const QVariantList &binds, Row *written, const QVariant &rowKey, int session);

    std::unique_ptr<TableEngine> m_engine;
    QString m_tableName;
    std::shared_ptr<TableChannel> m_channel;
    QString m_connectionName;
    QSqlDatabase m_db;
    TableLayout m_layout;
    // The row's identity, for the editing of that session, while the COMMIT of its last write
    // may or may not have reached the database (its answer lost with the connection).
    QVariant m_unsureKey;
    int m_unsureSession = -1;
    bool m_down = false; // the connection to the server is broken
};

// The thread of a table's connection. Jobs run on it one after another, in the order given.
class TableThread
{
public:
    TableThread(std::unique_ptr<TableEngine> engine, const QString &tableName, std::shared_ptr<TableChannel> channel);
    // Lets go of the thread: it ends once its last job is done. A thread that does not end
    // within a moment (a wait the cut socket did not end) is left to end on its own.
    ~TableThread();
    void run(std::function<void(TableConnection &)> job);

private:
    class Worker;
    QThread *m_thread;
    Worker *m_worker;
};
