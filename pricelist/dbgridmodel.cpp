/*
 * Serves a table's records to a Qt view and turns the table's change signals into the
 * notifications a view depends on. Reads go through fieldOf, which looks the column's name up at
 * each call, so no field number is kept that a change of fields could make stale. The blank-row
 * flag decides the row count and changes only inside a reset or an insertion or removal bracket.
 * The handlers in those brackets rely on the table signalling before its record count changes and
 * again afterwards.
 */
#include "dbgridmodel.h"

#include "table.h"

DBGridModel::DBGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void DBGridModel::setTable(Table *table)
{
    beginResetModel();
    m_table = table;
    if (m_table) {
        // New fields leave the grid's columns in place, so titles and contents are refreshed
        // without a reset.
        connect(m_table, &Table::fieldsChanged, this, [this] {
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
            rowsChanged(0, rowCount() - 1);
        });
        connect(m_table, &Table::rowsAboutToBeInserted, this, &DBGridModel::aboutToInsert);
        connect(m_table, &Table::rowsInserted, this, &DBGridModel::inserted);
        connect(m_table, &Table::rowsAboutToBeRemoved, this, &DBGridModel::aboutToRemove);
        connect(m_table, &Table::rowsRemoved, this, &DBGridModel::removed);
        connect(m_table, &Table::rowChanged, this, [this](int row) { rowsChanged(row, row); });
        connect(m_table, &Table::rowsChanged, this, &DBGridModel::rowsChanged);
    }
    // Set before the reset ends, since views ask for the row count then; having no table must
    // count as blank because rowCount would otherwise dereference it.
    m_blank = !m_table || m_table->isEmpty();
    endResetModel();
}

void DBGridModel::addColumn(const QString &fieldName)
{
    beginInsertColumns(QModelIndex(), columnCount(), columnCount());
    m_columns.append(fieldName);
    endInsertColumns();
}

int DBGridModel::fieldOf(int column) const
{
    // A result of 0 or more implies that a table is set, which is why callers test the field
    // before they touch m_table.
    return m_table && column >= 0 && column < m_columns.size() ? m_table->findField(m_columns[column]) : -1;
}

bool DBGridModel::isWritable(int column) const
{
    const int field = fieldOf(column);
    return field >= 0 && !m_table->fields()[field].readOnly;
}

int DBGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_blank ? 1 : m_table->recordCount();
}

int DBGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DBGridModel::data(const QModelIndex &index, int role) const
{
    const int field = fieldOf(index.column());
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || field < 0 || !m_table->isActive() || m_blank)
        return QVariant();
    return TableField::text(m_table->value(index.row(), field));
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::AccessibleTextRole && m_rowHeaderNames)
        return m_rowHeaderNames(section);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    const int field = fieldOf(section);
    return field >= 0 && m_table->isActive() ? m_table->fields()[field].name : m_columns.value(section);
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const bool editor = fieldOf(index.column()) >= 0 && m_table->isActive();
    return editor ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::ItemIsEnabled;
}

bool DBGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int field = fieldOf(index.column());
    if (role != Qt::EditRole || field < 0)
        return false;
    // Only the field is handed over, not the index's row, so that row must already be the table's
    // current one.
    m_table->setText(field, value.toString());
    return true;
}

void DBGridModel::rowsChanged(int first, int last)
{
    if (first >= 0 && !m_columns.isEmpty())
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

void DBGridModel::aboutToInsert(int first, int last)
{
    // For three rows coming into an empty table, the view sees the count go from 1 to 0 and then
    // to 3.
    if (m_blank) {
        // The first rows into an empty table: the blank row goes, then they come.
        beginRemoveRows(QModelIndex(), 0, 0);
        m_blank = false;
        // The table holds no rows yet, as the model now says.
        endRemoveRows();
    }
    beginInsertRows(QModelIndex(), first, last);
}

void DBGridModel::inserted(int, int)
{
    endInsertRows();
}

void DBGridModel::aboutToRemove(int first, int last)
{
    beginRemoveRows(QModelIndex(), first, last);
}

void DBGridModel::removed(int, int)
{
    endRemoveRows();
    // The flag is still false when the removal ends, so the count reads 0 there and becomes 1 only
    // within the insertion below.
    if (m_table->isEmpty()) {
        // The last rows went: the blank row comes back.
        beginInsertRows(QModelIndex(), 0, 0);
        m_blank = true;
        endInsertRows();
    }
}
