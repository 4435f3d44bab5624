#include "table.h"

#include "errors.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>

Q_DECLARE_OPAQUE_POINTER(sqlite3 *)
Q_DECLARE_METATYPE(sqlite3 *)

namespace {

const char *const kDriver = "QSQLITE";

QString messageOf(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}

// The affinity SQLite gives a declared column type.
TableField::Kind kindOf(const QString &declType)
{
    const QString type = declType.toUpper();
    if (type.isEmpty() || type == QLatin1String("ANY"))
        return TableField::Any;
    if (type.contains(QLatin1String("INT")))
        return TableField::Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT")))
        return TableField::Text;
    if (type.contains(QLatin1String("BLOB")))
        return TableField::Blob;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")))
        return TableField::Real;
    return TableField::Numeric;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

bool TableField::acceptsChar(QChar c) const
{
    switch (kind) {
    case Integer:
        return isAsciiDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-');
    case Real:
    case Numeric:
        return isAsciiDigit(c) || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('.')
            || c == QLatin1Char('e') || c == QLatin1Char('E');
    default:
        return true;
    }
}

QVariant TableField::fromText(const QString &text) const
{
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    switch (kind) {
    case Integer: {
        const qint64 number = text.toLongLong(&ok);
        return ok ? QVariant(number) : QVariant(text);
    }
    case Numeric: {
        const qint64 number = text.toLongLong(&ok);
        if (ok)
            return QVariant(number);
        const double real = text.toDouble(&ok);
        return ok ? QVariant(real) : QVariant(text);
    }
    case Real: {
        const double real = text.toDouble(&ok);
        return ok ? QVariant(real) : QVariant(text);
    }
    default:
        return QVariant(text);
    }
}

QString TableField::text(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

Table::Table(QObject *parent) : QObject(parent)
{
    // Without the database layer the price list cannot exist at all.
    if (!QSqlDatabase::isDriverAvailable(QLatin1String(kDriver)))
        throw EDatabaseError(QStringLiteral("The SQLite database driver (QSQLITE) is not available"));
}

Table::~Table()
{
    // A change not yet written is discarded; nobody is told any more.
    const QSignalBlocker blocker(this);
    close();
    discardConnection();
}

bool Table::modified() const
{
    return std::any_of(m_changed.begin(), m_changed.end(), [](bool changed) { return changed; });
}

int Table::findField(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Table::value(int row, int field) const
{
    if (row < 0 || row >= recordCount() || field < 0 || field >= m_fields.size())
        return QVariant();
    if (row == m_current && (m_state == Edit || m_state == Insert))
        return m_buffer.value(field);
    return m_rows[size_t(row)].values.value(field);
}

QString Table::quoted(const QString &identifier) const
{
    QString name = identifier;
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QString Table::selectList() const
{
    return m_rowidName.isEmpty() ? QStringLiteral("*") : quoted(m_rowidName) + QStringLiteral(", *");
}

void Table::fail(const QSqlQuery &query) const
{
    fail(messageOf(query.lastError()));
}

void Table::fail(const QString &message) const
{
    throw EDatabaseError(message);
}

void Table::run(QSqlQuery &query, const QString &sql, const QVariantList &binds) const
{
    if (!query.prepare(sql))
        fail(query);
    for (const QVariant &bind : binds)
        query.addBindValue(bind);
    if (!query.exec())
        fail(query);
}

void Table::checkActive() const
{
    if (!isActive())
        fail(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Table::checkCanModify() const
{
    if (!m_canModify)
        fail(QStringLiteral("Cannot modify a read-only dataset"));
}

void Table::discardConnection()
{
    if (m_connectionName.isEmpty())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

void Table::open()
{
    if (isActive())
        return;
    static int serial = 0;
    const QObject *owner = parent();
    m_connectionName = QStringLiteral("%1.%2#%3")
                           .arg(owner ? owner->objectName() : QString(), objectName())
                           .arg(++serial);
    m_db = QSqlDatabase::addDatabase(QLatin1String(kDriver), m_connectionName);
    // "mode=rw": the file is opened for reading and writing where the system allows it,
    // for reading only where it does not, and never created.
    m_db.setDatabaseName(QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(m_fileName, "/"))
                         + QStringLiteral("?mode=rw"));
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs));
    if (!m_db.open()) {
        const QString message = messageOf(m_db.lastError());
        discardConnection();
        fail(message);
    }

    std::vector<Row> rows;
    try {
        QString kind;
        bool withoutRowid = false;
        {
            QSqlQuery query(m_db);
            query.setForwardOnly(true);
            run(query, QStringLiteral("SELECT type, wr FROM pragma_table_list(?) WHERE schema = 'main'"), {m_tableName});
            if (query.next()) {
                kind = query.value(0).toString();
                withoutRowid = query.value(1).toInt() != 0;
            }
        }
        m_rowidName.clear();
        m_primaryKey.clear();
        {
            // Column names of the table, to pick a rowid name that no column shadows.
            QStringList names;
            QSqlQuery query(m_db);
            query.setForwardOnly(true);
            run(query, QStringLiteral("SELECT name FROM pragma_table_xinfo(?)"), {m_tableName});
            while (query.next())
                names << query.value(0).toString();
            if ((kind == QLatin1String("table") || kind == QLatin1String("virtual")) && !withoutRowid) {
                for (const char *candidate : {"rowid", "_rowid_", "oid"}) {
                    const QString name = QString::fromLatin1(candidate);
                    const bool shadowed = std::any_of(names.begin(), names.end(), [&](const QString &n) {
                        return n.compare(name, Qt::CaseInsensitive) == 0;
                    });
                    if (!shadowed) {
                        m_rowidName = name;
                        break;
                    }
                }
            }
        }

        // All rows, read straight through the connection's handle: the copy is built without
        // the query layer's row cache. No table "1" fails here, with the database's own words.
        sqlite3 *handle = nullptr;
        const QVariant v = m_db.driver()->handle();
        if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
            handle = *static_cast<sqlite3 *const *>(v.constData());
        if (!handle)
            fail(QStringLiteral("The database connection has no SQLite handle"));
        readRows(handle, kind, rows);

        const bool writableFile = handle && sqlite3_db_readonly(handle, "main") == 0;
        const bool writableTable = kind == QLatin1String("table") || kind == QLatin1String("virtual");
        const bool identifiable = !m_rowidName.isEmpty() || !m_primaryKey.isEmpty();
        m_canModify = writableFile && writableTable && identifiable;
    } catch (...) {
        m_fields.clear();
        m_primaryKey.clear();
        m_rowidName.clear();
        m_canModify = false;
        discardConnection();
        throw;
    }

    m_state = Browse;
    m_current = -1;
    emit fieldsChanged();
    if (!rows.empty()) {
        const int last = int(rows.size()) - 1;
        emit rowsAboutToBeInserted(0, last);
        m_rows.swap(rows);
        m_current = 0;
        emit rowsInserted(0, last);
    }
    emit stateChanged();
    emit currentChanged();
}

void Table::readRows(sqlite3 *handle, const QString &tableKind, std::vector<Row> &rows)
{
    const QByteArray sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList(), quoted(m_tableName)).toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_finalize(statement);
        fail(message);
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> finalizer(statement, sqlite3_finalize);
    const int columns = sqlite3_column_count(statement);
    QStringList names;
    for (int i = 0; i < columns; ++i)
        names << QString::fromUtf8(sqlite3_column_name(statement, i));
    readFields(names, tableKind);

    const int offset = m_rowidName.isEmpty() ? 0 : 1;
    const int n = int(m_fields.size());
    // A text equal to the one the row before had in the same column shares its string: a price
    // list repeats its categories and kinds row after row.
    struct LastText
    {
        QByteArray bytes;
        QVariant value;
    };
    std::vector<LastText> last(static_cast<size_t>(columns));
    auto valueAt = [statement, &last](int column) -> QVariant {
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(statement, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(statement, column));
        case SQLITE_BLOB: {
            const char *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
            return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
        }
        case SQLITE_NULL:
            return QVariant();
        default: {
            const char *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
            const int size = sqlite3_column_bytes(statement, column);
            LastText &previous = last[size_t(column)];
            if (previous.value.isValid() && previous.bytes.size() == size
                && std::memcmp(previous.bytes.constData(), text, size_t(size)) == 0)
                return previous.value;
            QString string = QString::fromUtf8(text, size);
            string.squeeze();
            previous.bytes.resize(size);
            std::memcpy(previous.bytes.data(), text, size_t(size));
            previous.value = QVariant(string);
            return previous.value;
        }
        }
    };
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        Row row;
        if (offset)
            row.key = valueAt(0);
        row.values.resize(n);
        for (int i = 0; i < n; ++i)
            row.values[i] = valueAt(i + offset);
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errmsg(handle)));
}

void Table::readFields(const QStringList &names, const QString &tableKind)
{
    struct ColumnInfo
    {
        QString type;
        int pk = 0;
        int hidden = 0;
    };
    QHash<QString, ColumnInfo> info;
    int keyColumns = 0;
    {
        QSqlQuery xinfo(m_db);
        xinfo.setForwardOnly(true);
        run(xinfo, QStringLiteral("SELECT name, type, pk, hidden FROM pragma_table_xinfo(?)"), {m_tableName});
        while (xinfo.next()) {
            ColumnInfo column{xinfo.value(1).toString(), xinfo.value(2).toInt(), xinfo.value(3).toInt()};
            if (column.pk > 0)
                ++keyColumns;
            info.insert(xinfo.value(0).toString(), column);
        }
    }

    const int offset = m_rowidName.isEmpty() ? 0 : 1;
    m_fields.clear();
    QVector<QPair<int, int>> key; // (position in the key, field)
    for (int i = offset; i < names.size(); ++i) {
        TableField field;
        field.name = names[i];
        const ColumnInfo column = info.value(field.name);
        field.declType = column.type;
        field.kind = kindOf(column.type);
        // A rowid table's single INTEGER PRIMARY KEY is the rowid itself: the database assigns it.
        const bool rowidAlias = !m_rowidName.isEmpty() && tableKind == QLatin1String("table") && column.pk == 1
            && keyColumns == 1 && column.type.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        const bool generated = column.hidden == 2 || column.hidden == 3;
        field.readOnly = rowidAlias || generated || field.kind == TableField::Blob;
        if (m_rowidName.isEmpty() && column.pk > 0)
            key.append({column.pk, int(m_fields.size())});
        m_fields.append(field);
    }
    std::sort(key.begin(), key.end());
    for (const auto &k : key)
        m_primaryKey.append(k.second);
    if (m_rowidName.isEmpty() && tableKind != QLatin1String("table"))
        m_primaryKey.clear();
}

Table::Row Table::readRow(const QSqlQuery &query) const
{
    Row row;
    const int offset = m_rowidName.isEmpty() ? 0 : 1;
    if (offset)
        row.key = query.value(0);
    const int n = int(m_fields.size());
    row.values.resize(n);
    for (int i = 0; i < n; ++i)
        row.values[i] = query.value(i + offset);
    return row;
}

void Table::close()
{
    if (!isActive())
        return;
    m_buffer.clear();
    m_changed.clear();
    if (!m_rows.empty()) {
        const int last = recordCount() - 1;
        emit rowsAboutToBeRemoved(0, last);
        m_rows.clear();
        m_current = -1;
        emit rowsRemoved(0, last);
    }
    m_current = -1;
    m_state = Inactive;
    m_fields.clear();
    m_primaryKey.clear();
    m_rowidName.clear();
    m_canModify = false;
    discardConnection();
    emit fieldsChanged();
    emit stateChanged();
    emit currentChanged();
}

void Table::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

void Table::setCurrent(int row)
{
    const int target = m_rows.empty() ? -1 : std::clamp(row, 0, recordCount() - 1);
    if (target == m_current)
        return;
    m_current = target;
    emit currentChanged();
}

void Table::edit()
{
    checkActive();
    if (m_state == Edit || m_state == Insert)
        return;
    checkCanModify();
    if (m_rows.empty()) {
        insert();
        return;
    }
    m_buffer = m_rows[size_t(m_current)].values;
    m_changed = QVector<bool>(m_fields.size(), false);
    setState(Edit);
    emit rowChanged(m_current);
}

void Table::insert()
{
    checkActive();
    checkCanModify();
    checkBrowseMode();
    const int at = std::max(m_current, 0);
    Row row;
    row.values.resize(m_fields.size());
    emit rowsAboutToBeInserted(at, at);
    m_rows.insert(m_rows.begin() + at, row);
    m_buffer = row.values;
    m_changed = QVector<bool>(m_fields.size(), false);
    m_current = at;
    m_state = Insert;
    emit rowsInserted(at, at);
    emit stateChanged();
    emit currentChanged();
}

void Table::append()
{
    checkActive();
    checkCanModify();
    checkBrowseMode();
    const int at = recordCount();
    Row row;
    row.values.resize(m_fields.size());
    emit rowsAboutToBeInserted(at, at);
    m_rows.push_back(row);
    m_buffer = row.values;
    m_changed = QVector<bool>(m_fields.size(), false);
    m_current = at;
    m_state = Insert;
    emit rowsInserted(at, at);
    emit stateChanged();
    emit currentChanged();
}

void Table::setValue(int field, const QVariant &value)
{
    checkActive();
    if (m_state != Edit && m_state != Insert)
        fail(QStringLiteral("Dataset not in edit or insert mode"));
    if (field < 0 || field >= m_fields.size())
        fail(QStringLiteral("Field index out of range"));
    if (m_fields[field].readOnly)
        fail(QStringLiteral("Field '%1' cannot be modified").arg(m_fields[field].name));
    m_buffer[field] = value;
    m_changed[field] = true;
    emit rowChanged(m_current);
}

void Table::setText(int field, const QString &text)
{
    if (field < 0 || field >= m_fields.size())
        fail(QStringLiteral("Field index out of range"));
    setValue(field, m_fields[field].fromText(text));
}

void Table::checkBrowseMode()
{
    if (m_state != Edit && m_state != Insert)
        return;
    if (modified())
        post();
    else
        cancel();
}

void Table::moveBy(int delta)
{
    moveTo(m_current + delta);
}

void Table::moveTo(int row)
{
    checkActive();
    int target = row;
    if (m_state == Insert && !modified()) {
        // The untouched new row goes; the rows after it close up.
        const int at = m_current;
        cancel();
        if (target > at)
            --target;
    } else {
        checkBrowseMode();
    }
    setCurrent(target);
}

void Table::post()
{
    checkActive();
    if (m_state != Edit && m_state != Insert)
        return;
    Row written = m_state == Edit ? writeUpdate() : writeInsert();
    m_rows[size_t(m_current)] = std::move(written);
    m_buffer.clear();
    m_changed.clear();
    m_state = Browse;
    emit rowChanged(m_current);
    emit stateChanged();
}

void Table::cancel()
{
    if (m_state == Edit) {
        m_buffer.clear();
        m_changed.clear();
        m_state = Browse;
        emit rowChanged(m_current);
        emit stateChanged();
    } else if (m_state == Insert) {
        dropCurrentRow();
    }
}

void Table::remove()
{
    checkActive();
    if (m_state == Insert) {
        cancel();
        return;
    }
    if (m_rows.empty())
        return;
    checkCanModify();
    writeDelete();
    dropCurrentRow();
}

// Takes the current row out of the copy and goes back to browsing on the row after it.
void Table::dropCurrentRow()
{
    const int at = m_current;
    emit rowsAboutToBeRemoved(at, at);
    m_rows.erase(m_rows.begin() + at);
    m_buffer.clear();
    m_changed.clear();
    m_state = Browse;
    m_current = m_rows.empty() ? -1 : std::min(at, recordCount() - 1);
    emit rowsRemoved(at, at);
    emit stateChanged();
    emit currentChanged();
}

// ---- writing -----------------------------------------------------------------------------

namespace {

// One write: BEGIN IMMEDIATE takes the file's write lock at once (waiting out another
// program's lock for the busy timeout), and nothing counts as written before COMMIT.
class WriteTransaction
{
public:
    explicit WriteTransaction(const QSqlDatabase &db) : m_db(db)
    {
        QSqlQuery query(m_db);
        if (!query.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw EDatabaseError(messageOf(query.lastError()));
    }
    ~WriteTransaction()
    {
        if (!m_committed) {
            QSqlQuery query(m_db);
            query.exec(QStringLiteral("ROLLBACK"));
        }
    }
    void commit()
    {
        QSqlQuery query(m_db);
        if (!query.exec(QStringLiteral("COMMIT")))
            throw EDatabaseError(messageOf(query.lastError()));
        m_committed = true;
    }

private:
    QSqlDatabase m_db;
    bool m_committed = false;
};

} // namespace

QString Table::keyCondition(const Row &row, QVariantList &binds) const
{
    if (!m_rowidName.isEmpty()) {
        binds << row.key;
        return quoted(m_rowidName) + QStringLiteral(" = ?");
    }
    QStringList parts;
    for (int field : m_primaryKey) {
        parts << quoted(m_fields[field].name) + QStringLiteral(" IS ?");
        binds << row.values.value(field);
    }
    return parts.join(QStringLiteral(" AND "));
}

bool Table::readBack(const QString &condition, const QVariantList &binds, Row &row) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    run(query, QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(selectList(), quoted(m_tableName), condition), binds);
    if (!query.next())
        return false;
    row = readRow(query);
    return true;
}

Table::Row Table::writeUpdate()
{
    const Row &old = m_rows[size_t(m_current)];
    QVector<int> columns;
    for (int i = 0; i < m_changed.size(); ++i) {
        if (m_changed[i])
            columns << i;
    }
    if (columns.isEmpty())
        return old;

    QStringList assignments;
    QVariantList binds;
    for (int c : columns) {
        assignments << quoted(m_fields[c].name) + QStringLiteral(" = ?");
        binds << m_buffer[c];
    }
    QString where = keyCondition(old, binds);
    // Optimistic locking: the changed columns must still hold what was read.
    for (int c : columns) {
        where += QStringLiteral(" AND ") + quoted(m_fields[c].name) + QStringLiteral(" IS ?");
        binds << old.values[c];
    }

    WriteTransaction transaction(m_db);
    {
        QSqlQuery query(m_db);
        run(query,
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(quoted(m_tableName), assignments.join(QStringLiteral(", ")), where),
            binds);
        if (query.numRowsAffected() == 0)
            fail(QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."));
    }
    Row written = old;
    for (int c : columns)
        written.values[c] = m_buffer[c];
    QVariantList keyBinds;
    const QString condition = keyCondition(written, keyBinds);
    readBack(condition, keyBinds, written);
    transaction.commit();
    return written;
}

Table::Row Table::writeInsert()
{
    QStringList names;
    QStringList marks;
    QVariantList binds;
    for (int c = 0; c < m_changed.size(); ++c) {
        if (!m_changed[c])
            continue;
        names << quoted(m_fields[c].name);
        marks << QStringLiteral("?");
        binds << m_buffer[c];
    }

    WriteTransaction transaction(m_db);
    Row written;
    written.values = m_buffer;
    {
        QSqlQuery query(m_db);
        const QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_tableName))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(m_tableName), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        run(query, sql, binds);
    }
    if (!m_rowidName.isEmpty()) {
        QSqlQuery query(m_db);
        if (!query.exec(QStringLiteral("SELECT last_insert_rowid()")) || !query.next())
            fail(query);
        written.key = query.value(0);
    }
    QVariantList keyBinds;
    const QString condition = keyCondition(written, keyBinds);
    readBack(condition, keyBinds, written);
    transaction.commit();
    return written;
}

void Table::writeDelete()
{
    const Row &row = m_rows[size_t(m_current)];
    QVariantList binds;
    const QString condition = keyCondition(row, binds);
    WriteTransaction transaction(m_db);
    {
        QSqlQuery query(m_db);
        run(query, QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoted(m_tableName), condition), binds);
    }
    transaction.commit();
}
