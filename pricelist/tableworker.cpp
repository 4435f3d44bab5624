#include "tableworker.h"

#include "errors.h"
#include "tableengine.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <sys/socket.h>

#include <utility>

// ---- the channel ---------------------------------------------------------------------------

void TableChannel::answer(std::function<void()> answer)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_receiver)
        QMetaObject::invokeMethod(m_receiver, std::move(answer), Qt::QueuedConnection);
}

void TableChannel::forget()
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_receiver = nullptr;
}

void TableChannel::setSocket(int socket)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_socket = socket;
}

void TableChannel::cut()
{
    // Under the lock the socket is the connection's own: it is closed only after it is unset.
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
}

// ---- the thread ----------------------------------------------------------------------------

class TableThread::Worker : public QObject
{
public:
    std::unique_ptr<TableConnection> connection;
};

TableThread::TableThread(std::unique_ptr<TableEngine> engine, const QString &tableName,
                         std::shared_ptr<TableChannel> channel)
    : m_thread(new QThread), m_worker(new Worker)
{
    m_thread->setObjectName(QStringLiteral("pricelist"));
    m_worker->connection = std::make_unique<TableConnection>(std::move(engine), tableName, std::move(channel));
    m_worker->moveToThread(m_thread);
    m_thread->start();
}

TableThread::~TableThread()
{
    // The connection goes on its own thread, where it was opened.
    Worker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker] { worker->connection.reset(); }, Qt::QueuedConnection);
    m_thread->quit();
    if (m_thread->wait(3000)) {
        delete m_worker;
        delete m_thread;
    }
    // Else the thread still waits on something no cut could end (a file system that does not
    // answer): it is left to end with the program.
}

void TableThread::run(std::function<void(TableConnection &)> job)
{
    Worker *worker = m_worker;
    QMetaObject::invokeMethod(
        worker, [worker, job = std::move(job)] { job(*worker->connection); }, Qt::QueuedConnection);
}

// ---- the connection ------------------------------------------------------------------------

namespace {

const QString kRefusal =
    QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read.");

} // namespace

// The texts of the row read before. A text equal to the one above it in the same column
// shares its string: a price list repeats its categories and kinds row after row.
struct TableConnection::TextCache {
    explicit TextCache(int columns) : bytes(size_t(columns)), values(size_t(columns)) {}
    std::vector<QByteArray> bytes;
    std::vector<QVariant> values;
};

TableConnection::TableConnection(std::unique_ptr<TableEngine> engine, QString tableName,
                                 std::shared_ptr<TableChannel> channel)
    : m_engine(std::move(engine)), m_tableName(std::move(tableName)), m_channel(std::move(channel))
{
}

TableConnection::~TableConnection()
{
    close();
}

void TableConnection::close()
{
    if (m_connectionName.isEmpty())
        return;
    m_channel->setSocket(-1);
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

QString TableConnection::selectFrom() const
{
    QStringList columns;
    for (const TableField &field : m_layout.fields)
        columns << m_engine->selectColumn(field);
    if (m_layout.keyColumn == m_layout.fields.size())
        columns << m_layout.identity;
    return QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), quotedIdentifier(m_tableName));
}

void TableConnection::readRow(const QSqlQuery &query, QVariant *row, TextCache &cache) const
{
    const QVector<TableField> &fields = m_layout.fields;
    for (int i = 0; i < m_layout.width; ++i) {
        QVariant value = query.value(i);
        if (value.typeId() == QMetaType::QByteArray && i < fields.size() && fields[i].kind == TableField::Text) {
            const QByteArray &bytes = *static_cast<const QByteArray *>(value.constData());
            if (!cache.values[i].isValid() || cache.bytes[i] != bytes) {
                cache.bytes[i] = bytes;
                cache.values[i] = QString::fromUtf8(bytes);
            }
            value = cache.values[i];
        }
        row[i] = std::move(value);
    }
}

TableLayout TableConnection::open(std::vector<QVariant> &values, const std::function<void()> &progress)
{
    static int serial = 0;
    m_connectionName = QStringLiteral("pricelist#%1").arg(++serial);
    try {
        m_db = m_engine->connect(m_connectionName);
        m_channel->setSocket(m_engine->socketOf(m_db));
        progress();
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        // The columns as the table spells them; no table "1" fails here, in the database's words.
        const QString table = quotedIdentifier(m_tableName);
        m_engine->run(query, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
        const QSqlRecord record = query.record();
        TableLayout &layout = m_layout;
        layout.fields.clear();
        for (int i = 0; i < record.count(); ++i)
            layout.fields.append(TableField{record.fieldName(i)});
        layout.identity = m_engine->describe(m_db, m_tableName, layout.fields);
        layout.keyColumn = int(layout.fields.size());
        for (int i = 0; i < layout.fields.size(); ++i) {
            if (quotedIdentifier(layout.fields[i].name) == layout.identity)
                layout.keyColumn = i;
        }
        layout.width = int(layout.fields.size()) + (layout.keyColumn == layout.fields.size() ? 1 : 0);
        progress();

        // The grid shows the rows up to the highest identity there is now, in the identities'
        // order; it reads them a page at a time as it shows them. (The rows that come later
        // with higher identities are other kiosks' new rows, as a table read whole would not
        // show them either.) The highest identity comes first: a row counted that came after
        // it is then missing at the end, and the grid takes the row count back.
        m_engine->run(query, QStringLiteral("SELECT max(%1) FROM %2").arg(layout.identity, table));
        layout.lastKey = query.next() ? query.value(0) : QVariant();
        m_engine->run(query, QStringLiteral("SELECT count(*) FROM %1").arg(table));
        layout.rows = query.next() ? query.value(0).toLongLong() : 0;
        query.finish();
        progress();
        if (layout.rows > 0) {
            PageRead first;
            first.high = layout.lastKey;
            first.highIncluded = true;
            first.byPosition = layout.lastKey.isNull();
            first.count = kPageRows;
            readRows(first);
            values = std::move(first.values);
        }
        layout.canModify = m_engine->canWrite(m_db, m_tableName);
        return layout;
    } catch (...) {
        m_layout = TableLayout();
        values.clear();
        close();
        throw;
    }
}

void TableConnection::readRows(PageRead &read)
{
    const QString &key = m_layout.identity;
    QStringList conditions;
    QVariantList binds;
    if (read.low.isValid()) {
        conditions << key + (read.lowIncluded ? QStringLiteral(" >= ?") : QStringLiteral(" > ?"));
        binds << read.low;
    }
    if (read.high.isValid()) {
        conditions << key + (read.highIncluded ? QStringLiteral(" <= ?") : QStringLiteral(" < ?"));
        binds << read.high;
    }
    QString sql = selectFrom();
    if (read.byPosition) {
        conditions.clear();
        binds.clear();
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // In the identities' order: a server keeps no order of its own (a changed row moves to the
    // end of its table), and so the rows stand as the file gives them, and where they stood
    // before the kiosk started again.
    if (!read.byPosition)
        sql += QStringLiteral(" ORDER BY %1%2").arg(key, read.downwards ? QStringLiteral(" DESC") : QString());
    sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(read.count).arg(read.skip);
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    m_engine->run(query, sql, binds);
    const size_t width = size_t(m_layout.width);
    std::vector<QVariant> &values = read.values;
    values.clear();
    values.reserve(size_t(read.count) * width);
    TextCache cache(m_layout.width);
    while (query.next()) {
        values.resize(values.size() + width);
        readRow(query, &*(values.end() - std::ptrdiff_t(width)), cache);
    }
    if (query.lastError().isValid())
        throw EDatabaseError(m_engine->errorText(query.lastError()));
    if (read.downwards) {
        // Read from the top down: the rows turned back into the identities' order.
        const size_t rows = values.size() / width;
        for (size_t a = 0, b = rows - 1; rows > 0 && a < b; ++a, --b)
            std::swap_ranges(values.begin() + std::ptrdiff_t(a * width),
                             values.begin() + std::ptrdiff_t((a + 1) * width),
                             values.begin() + std::ptrdiff_t(b * width));
    }
}

void TableConnection::read(PageRead &read)
{
    try {
        reconnect();
        readRows(read);
    } catch (const Exception &e) {
        read.values.clear();
        read.error = e.message();
    }
    read.serverEvent = connectionChange();
    if (m_down && !read.serverEvent.isEmpty())
        read.serverEvent += QStringLiteral(": ") + read.error;
}

void TableConnection::reconnect()
{
    // The socket may change: no cut meets the old one while the connection is opened again.
    m_channel->setSocket(-1);
    try {
        m_engine->reconnect(m_db);
    } catch (...) {
        m_channel->setSocket(m_engine->socketOf(m_db));
        throw;
    }
    m_channel->setSocket(m_engine->socketOf(m_db));
}

bool TableConnection::readBack(Row &row) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    m_engine->run(query, selectFrom() + QStringLiteral(" WHERE %1 = ?").arg(m_layout.identity),
                  {row[m_layout.keyColumn]});
    if (!query.next())
        return false;
    TextCache cache(m_layout.width);
    readRow(query, row.data(), cache);
    return true;
}

void TableConnection::answerLost(const RowWrite &job)
{
    const QVariant key = job.done ? job.written.value(m_layout.keyColumn) : QVariant();
    if (key.isValid()) {
        m_unsureKey = key;
        m_unsureSession = job.session;
    }
}

bool TableConnection::earlierWriteLanded(RowWrite &job)
{
    if (!m_unsureKey.isValid() || m_unsureSession != job.session)
        return false;
    Row landed(m_layout.width);
    landed[m_layout.keyColumn] = m_unsureKey;
    const bool found = readBack(landed);
    m_unsureKey = QVariant();
    if (!found)
        return false;
    QVector<bool> typedSince(job.changed.size());
    for (int c = 0; c < job.changed.size(); ++c) {
        typedSince[c] = job.changed[c] && TableField::text(landed[c]) != TableField::text(job.buffer[c]);
        if (typedSince[c] && job.kind == RowWrite::Update)
            return false; // a changed value is not there: the change did not land
    }
    job.landed = true;
    job.landedRow = landed;
    job.typedSince = typedSince;
    job.old = landed;
    job.changed = typedSince;
    job.kind = RowWrite::Update;
    return true;
}

void TableConnection::write(RowWrite &job)
{
    try {
        reconnect();
        if (job.kind == RowWrite::Delete)
            deleteRow(job);
        else
            writeRow(job);
        job.done = true;
    } catch (const Exception &e) {
        job.error = e.message();
    }
    job.serverEvent = connectionChange();
    if (m_down && !job.serverEvent.isEmpty())
        job.serverEvent += QStringLiteral(": ") + job.error;
}

QString TableConnection::connectionChange()
{
    // Only a server's connection breaks; it is opened again at the next request.
    const bool down = m_engine->connectionLost(m_db);
    if (down == m_down)
        return QString();
    m_down = down;
    return down ? QStringLiteral("the connection to %1 is lost").arg(m_engine->description())
                : QStringLiteral("the connection to %1 is back").arg(m_engine->description());
}

void TableConnection::writeRow(RowWrite &job)
{
    earlierWriteLanded(job);
    const bool update = job.kind == RowWrite::Update;
    QStringList names;
    QStringList unchanged;
    QVariantList binds;
    QVariantList oldValues;
    for (int c = 0; c < job.changed.size(); ++c) {
        if (!job.changed[c])
            continue;
        const QString name = quotedIdentifier(m_layout.fields[c].name);
        names << (update ? name + QStringLiteral(" = ?") : name);
        binds << job.buffer[c];
        // Optimistic locking: the changed columns must still hold what was read.
        unchanged << m_engine->nullSafeEquals(name);
        oldValues << job.old[c];
    }
    if (update && names.isEmpty()) {
        job.written = job.old;
        return;
    }
    const QString table = quotedIdentifier(m_tableName);
    QString sql;
    if (update)
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4")
                  .arg(table, names.join(QStringLiteral(", ")), m_layout.identity,
                       unchanged.join(QStringLiteral(" AND ")));
    else
        sql = m_engine->insertStatement(table, names, m_layout.identity);
    if (update)
        binds << job.old[m_layout.keyColumn] << oldValues;
    job.written = job.buffer;
    runWrite(sql, binds, &job.written, update ? job.old[m_layout.keyColumn] : QVariant(), job.session);
}

void TableConnection::deleteRow(RowWrite &job)
{
    const QVariant key = job.old.value(m_layout.keyColumn);
    // An earlier attempt whose COMMIT's answer was lost may have deleted the row already.
    if (m_unsureKey.isValid() && m_unsureSession == job.session) {
        Row row(m_layout.width);
        row[m_layout.keyColumn] = m_unsureKey;
        m_unsureKey = QVariant();
        if (!readBack(row))
            return;
    }
    // Optimistic locking as for a change: the row must still hold every value that was read.
    QStringList unchanged;
    QVariantList binds{key};
    for (int c = 0; c < m_layout.fields.size(); ++c) {
        if (c == m_layout.keyColumn)
            continue;
        unchanged << m_engine->nullSafeEquals(quotedIdentifier(m_layout.fields[c].name));
        binds << job.old[c];
    }
    QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quotedIdentifier(m_tableName), m_layout.identity);
    if (!unchanged.isEmpty())
        sql += QStringLiteral(" AND ") + unchanged.join(QStringLiteral(" AND "));
    runWrite(sql, binds, nullptr, key, job.session);
}

QVariant TableConnection::runWrite(const QString &sql, const QVariantList &binds, Row *written, const QVariant &rowKey,
                                   int session)
{
    QSqlQuery query(m_db);
    m_engine->run(query, m_engine->beginWrite());
    // Nothing counts as written before COMMIT. A refused statement ends the transaction
    // before the statement itself goes: a server lets no statement go inside a transaction
    // that a refusal has spoiled.
    try {
        m_engine->run(query, sql, binds);
        // An update or a deletion names its row; a new row's identity comes from the engine.
        // A write that touched no row has no key.
        const QVariant key =
            rowKey.isValid() ? (query.numRowsAffected() == 1 ? rowKey : QVariant()) : m_engine->writtenKey(query);
        query.finish();
        if (!key.isValid())
            throw EDatabaseError(kRefusal);
        if (written) {
            (*written)[m_layout.keyColumn] = key;
            // A row that the database dropped or removed after writing it (a trigger) is not
            // there to be shown as written.
            if (!readBack(*written))
                throw EDatabaseError(kRefusal);
        }
        if (!query.exec(QStringLiteral("COMMIT"))) {
            // The COMMIT may have landed where the connection broke with it: the next write
            // looks first.
            if (m_engine->connectionLost(m_db)) {
                m_unsureKey = key;
                m_unsureSession = session;
            }
            throw EDatabaseError(m_engine->errorText(query.lastError()));
        }
        return key;
    } catch (...) {
        m_db.rollback();
        throw;
    }
}
