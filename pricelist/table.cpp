#include "table.h"

#include "errors.h"
#include "tableengine.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <utility>

bool TableField::acceptsChar(QChar c) const
{
    if (kind == Text || kind == Any || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
        c == QLatin1Char('-'))
        return true;
    return kind != Integer && (c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E'));
}

QVariant TableField::fromText(const QString &text) const
{
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    if (const qint64 number = text.toLongLong(&ok); ok && (kind == Integer || kind == Numeric))
        return QVariant(number);
    if (const double real = text.toDouble(&ok); ok && (kind == Real || kind == Numeric))
        return QVariant(real);
    return QVariant(text);
}

QString TableField::text(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// The texts of the row read before. A text equal to the one above it in the same column
// shares its string: a price list repeats its categories and kinds row after row.
struct Table::TextCache {
    explicit TextCache(int columns) : bytes(size_t(columns)), values(size_t(columns)) {}
    std::vector<QByteArray> bytes;
    std::vector<QVariant> values;
};

Table::Table(QObject *parent) : QObject(parent) {}

Table::~Table()
{
    // A change not yet written is discarded; nobody is told any more.
    const QSignalBlocker blocker(this);
    close();
}

void Table::setEngine(std::unique_ptr<TableEngine> engine)
{
    close();
    m_engine = std::move(engine);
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
    if (row == m_current && editing())
        return m_buffer.value(field);
    return m_values[size_t(row * m_width + field)];
}

Table::Row Table::rowAt(int row) const
{
    const auto first = m_values.begin() + row * m_width;
    return Row(first, first + m_width);
}

void Table::storeRow(int row, const Row &values)
{
    std::copy(values.begin(), values.end(), m_values.begin() + row * m_width);
}

void Table::checkActive() const
{
    if (!isActive())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Table::checkCanModify() const
{
    if (!m_canModify)
        throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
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

QString Table::selectFrom() const
{
    QStringList columns;
    for (const TableField &field : m_fields)
        columns << m_engine->selectColumn(field);
    if (m_keyColumn == m_fields.size())
        columns << m_identity;
    return QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), quotedIdentifier(m_tableName));
}

void Table::readRow(const QSqlQuery &query, QVariant *row, TextCache &cache) const
{
    for (int i = 0; i < m_width; ++i) {
        QVariant value = query.value(i);
        if (value.typeId() == QMetaType::QByteArray && i < m_fields.size() && m_fields[i].kind == TableField::Text) {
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

void Table::open()
{
    if (isActive())
        return;
    if (!m_engine)
        throw EDatabaseError(QStringLiteral("The table has no database"));
    static int serial = 0;
    m_connectionName = QStringLiteral("pricelist#%1").arg(++serial);
    std::vector<QVariant> values;
    try {
        m_db = m_engine->connect(m_connectionName);
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        // The columns as the table spells them; no table "1" fails here, in the database's words.
        const QString table = quotedIdentifier(m_tableName);
        m_engine->run(query, QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
        const QSqlRecord record = query.record();
        m_fields.clear();
        for (int i = 0; i < record.count(); ++i)
            m_fields.append(TableField{record.fieldName(i)});
        m_identity = m_engine->describe(m_db, m_tableName, m_fields);
        m_keyColumn = int(m_fields.size());
        for (int i = 0; i < m_fields.size(); ++i) {
            if (quotedIdentifier(m_fields[i].name) == m_identity)
                m_keyColumn = i;
        }
        m_width = int(m_fields.size()) + (m_keyColumn == m_fields.size() ? 1 : 0);

        m_engine->run(query, QStringLiteral("SELECT count(*) FROM %1").arg(table));
        values.reserve((query.next() ? size_t(query.value(0).toLongLong()) : 0) * size_t(m_width));
        const QString order = m_engine->readOrder();
        m_engine->run(query, order.isEmpty() ? selectFrom() : selectFrom() + QStringLiteral(" ORDER BY ") + order);
        TextCache cache(m_width);
        while (query.next()) {
            values.resize(values.size() + size_t(m_width));
            readRow(query, &*(values.end() - m_width), cache);
        }
        if (query.lastError().isValid())
            throw EDatabaseError(m_engine->errorText(query.lastError()));
        query.finish();
        m_canModify = m_engine->canWrite(m_db, m_tableName);
    } catch (...) {
        m_fields.clear();
        m_canModify = false;
        discardConnection();
        throw;
    }

    m_state = Browse;
    m_current = -1;
    emit fieldsChanged();
    if (!values.empty()) {
        const int last = int(values.size()) / m_width - 1;
        emit rowsAboutToBeInserted(0, last);
        m_values.swap(values);
        m_current = 0;
        emit rowsInserted(0, last);
    }
    emit currentChanged();
}

void Table::close()
{
    if (!isActive())
        return;
    m_unsureKey = QVariant();
    m_buffer.clear();
    m_changed.clear();
    if (!isEmpty()) {
        const int last = recordCount() - 1;
        emit rowsAboutToBeRemoved(0, last);
        m_values.clear();
        m_current = -1;
        emit rowsRemoved(0, last);
    }
    m_state = Inactive;
    m_fields.clear();
    m_canModify = false;
    discardConnection();
    emit fieldsChanged();
    emit currentChanged();
}

void Table::edit()
{
    checkActive();
    if (editing())
        return;
    checkCanModify();
    if (isEmpty()) {
        insert();
        return;
    }
    m_buffer = rowAt(m_current);
    m_changed = QVector<bool>(m_fields.size(), false);
    m_state = Edit;
    emit currentChanged();
    emit rowChanged(m_current);
}

void Table::insert(bool atEnd)
{
    checkActive();
    checkCanModify();
    checkBrowseMode();
    const int at = atEnd ? recordCount() : std::max(m_current, 0);
    emit rowsAboutToBeInserted(at, at);
    m_values.insert(m_values.begin() + at * m_width, size_t(m_width), QVariant());
    m_buffer = Row(m_width);
    m_changed = QVector<bool>(m_fields.size(), false);
    m_current = at;
    m_state = Insert;
    emit rowsInserted(at, at);
    emit currentChanged();
}

void Table::setText(int field, const QString &text)
{
    checkActive();
    if (!editing())
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    if (field < 0 || field >= m_fields.size())
        throw EDatabaseError(QStringLiteral("Field index out of range"));
    if (m_fields[field].readOnly)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(m_fields[field].name));
    m_buffer[field] = m_fields[field].fromText(text);
    m_changed[field] = true;
    emit rowChanged(m_current);
}

void Table::checkBrowseMode()
{
    if (!editing())
        return;
    if (modified())
        post();
    else
        cancel();
}

void Table::moveTo(int row)
{
    checkActive();
    // An untouched new row goes; the rows after it close up.
    if (m_state == Insert && !modified() && row > m_current)
        --row;
    checkBrowseMode();
    const int target = isEmpty() ? -1 : std::clamp(row, 0, recordCount() - 1);
    if (target != m_current) {
        m_current = target;
        emit currentChanged();
    }
}

void Table::post()
{
    checkActive();
    if (!editing())
        return;
    storeRow(m_current, writeRow());
    endEdit();
}

void Table::endEdit()
{
    m_buffer.clear();
    m_changed.clear();
    m_state = Browse;
    emit rowChanged(m_current);
    emit currentChanged();
}

void Table::cancel()
{
    m_unsureKey = QVariant();
    if (m_state == Edit)
        endEdit();
    else if (m_state == Insert)
        dropCurrentRow();
}

void Table::remove()
{
    checkActive();
    if (m_state == Insert) {
        cancel();
        return;
    }
    if (isEmpty())
        return;
    checkCanModify();
    write(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quotedIdentifier(m_tableName), m_identity),
          {rowAt(m_current)[m_keyColumn]}, nullptr);
    dropCurrentRow();
}

void Table::dropCurrentRow()
{
    m_unsureKey = QVariant();
    const int at = m_current;
    emit rowsAboutToBeRemoved(at, at);
    const auto first = m_values.begin() + at * m_width;
    m_values.erase(first, first + m_width);
    m_buffer.clear();
    m_changed.clear();
    m_state = Browse;
    m_current = isEmpty() ? -1 : std::min(at, recordCount() - 1);
    emit rowsRemoved(at, at);
    emit currentChanged();
}

// ---- writing -----------------------------------------------------------------------------

bool Table::readBack(Row &row) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    m_engine->run(query, selectFrom() + QStringLiteral(" WHERE %1 = ?").arg(m_identity), {row[m_keyColumn]});
    if (!query.next())
        return false;
    TextCache cache(m_width);
    readRow(query, row.data(), cache);
    return true;
}

bool Table::earlierWriteLanded()
{
    if (!m_unsureKey.isValid())
        return false;
    m_engine->reconnect(m_db);
    Row landed(m_width);
    landed[m_keyColumn] = m_unsureKey;
    const bool found = readBack(landed);
    m_unsureKey = QVariant();
    if (!found)
        return false;
    QVector<bool> typedSince(m_changed.size());
    for (int c = 0; c < m_changed.size(); ++c) {
        typedSince[c] = m_changed[c] && TableField::text(landed[c]) != TableField::text(m_buffer[c]);
        if (typedSince[c] && m_state == Edit)
            return false; // a changed value is not there: the change did not land
    }
    storeRow(m_current, landed);
    m_changed = typedSince;
    return true;
}

Table::Row Table::writeRow()
{
    const bool update = earlierWriteLanded() || m_state == Edit;
    const Row old = rowAt(m_current);
    QStringList names;
    QStringList unchanged;
    QVariantList binds;
    QVariantList oldValues;
    for (int c = 0; c < m_changed.size(); ++c) {
        if (!m_changed[c])
            continue;
        const QString name = quotedIdentifier(m_fields[c].name);
        names << (update ? name + QStringLiteral(" = ?") : name);
        binds << m_buffer[c];
        // Optimistic locking: the changed columns must still hold what was read.
        unchanged << m_engine->nullSafeEquals(name);
        oldValues << old[c];
    }
    if (update && names.isEmpty())
        return old;
    const QString table = quotedIdentifier(m_tableName);
    QString sql;
    if (update)
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4")
                  .arg(table, names.join(QStringLiteral(", ")), m_identity, unchanged.join(QStringLiteral(" AND ")));
    else
        sql = m_engine->insertStatement(table, names, m_identity);
    if (update)
        binds << old[m_keyColumn] << oldValues;
    Row written = m_buffer;
    write(sql, binds, &written, update ? old[m_keyColumn] : QVariant());
    return written;
}

void Table::write(const QString &sql, const QVariantList &binds, Row *written, const QVariant &updatedKey)
{
    m_engine->reconnect(m_db);
    QSqlQuery query(m_db);
    m_engine->run(query, m_engine->beginWrite());
    // Nothing counts as written before COMMIT. A refused statement ends the transaction
    // before the statement itself goes: a server lets no statement go inside a transaction
    // that a refusal has spoiled.
    try {
        m_engine->run(query, sql, binds);
        // An update names its row; a new row's identity comes from the engine. A write that
        // touched no row has no key.
        const QVariant key = updatedKey.isValid() ? (query.numRowsAffected() == 1 ? updatedKey : QVariant())
                                                  : (written ? m_engine->writtenKey(query) : QVariant());
        query.finish();
        if (written) {
            if (!key.isValid())
                throw EDatabaseError(QStringLiteral("Row cannot be located for updating. Some values may have been "
                                                    "changed since it was last read."));
            (*written)[m_keyColumn] = key;
            readBack(*written);
        }
        if (!query.exec(QStringLiteral("COMMIT"))) {
            // The COMMIT may have landed where the connection broke with it: the next write
            // looks first.
            if (written && m_engine->connectionLost(m_db))
                m_unsureKey = key;
            throw EDatabaseError(m_engine->errorText(query.lastError()));
        }
    } catch (...) {
        m_db.rollback();
        throw;
    }
}
