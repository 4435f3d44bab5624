#include "dbgridmodel.h"

#include "table.h"

DBGridModel::DBGridModel(QObject *parent) : QAbstractTableModel(parent) {}

void DBGridModel::setTable(Table *table)
{
    if (m_table == table)
        return;
    beginResetModel();
    if (m_table)
        m_table->disconnect(this);
    m_table = table;
    if (m_table) {
        connect(m_table, &Table::fieldsChanged, this, &DBGridModel::fieldsChanged);
        connect(m_table, &Table::rowsAboutToBeInserted, this, &DBGridModel::aboutToInsert);
        connect(m_table, &Table::rowsInserted, this, [this] { finish(true); });
        connect(m_table, &Table::rowsAboutToBeRemoved, this, &DBGridModel::aboutToRemove);
        connect(m_table, &Table::rowsRemoved, this, [this] { finish(false); });
        connect(m_table, &Table::rowChanged, this, [this](int row) {
            if (row >= 0)
                emitRowsChanged(row, row);
        });
    }
    remap();
    endResetModel();
}

void DBGridModel::addColumn(const QString &fieldName)
{
    const int at = int(m_columns.size());
    beginInsertColumns(QModelIndex(), at, at);
    m_columns.append(Column{fieldName, m_table ? m_table->findField(fieldName) : -1});
    endInsertColumns();
}

int DBGridModel::fieldOf(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].field : -1;
}

bool DBGridModel::isWritable(int column) const
{
    const int field = fieldOf(column);
    return field >= 0 && m_table && !m_table->fields()[field].readOnly;
}

QString DBGridModel::title(int column) const
{
    const int field = fieldOf(column);
    if (field >= 0 && m_table && m_table->isActive())
        return m_table->fields()[field].name;
    return m_columns.value(column).fieldName;
}

int DBGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_table && m_table->isActive() ? std::max(1, m_table->recordCount()) : 1;
}

int DBGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DBGridModel::data(const QModelIndex &index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !m_table || !m_table->isActive())
        return QVariant();
    const int field = fieldOf(index.column());
    if (field < 0 || index.row() >= m_table->recordCount())
        return QVariant();
    return TableField::text(m_table->value(index.row(), field));
}

QVariant DBGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return title(section);
    return QVariant();
}

Qt::ItemFlags DBGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const bool editor = m_table && m_table->isActive() && fieldOf(index.column()) >= 0;
    return editor ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::ItemIsEnabled;
}

bool DBGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int field = fieldOf(index.column());
    if (role != Qt::EditRole || field < 0)
        return false;
    m_table->setText(field, value.toString());
    return true;
}

void DBGridModel::remap()
{
    for (Column &column : m_columns)
        column.field = m_table ? m_table->findField(column.fieldName) : -1;
}

void DBGridModel::fieldsChanged()
{
    remap();
    if (!m_columns.isEmpty()) {
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
        emitRowsChanged(0, rowCount() - 1);
    }
}

void DBGridModel::emitRowsChanged(int first, int last)
{
    if (!m_columns.isEmpty())
        emit dataChanged(index(first, 0), index(last, int(m_columns.size()) - 1));
}

// The blank row stands for "no rows": the first row into an empty table takes its place,
// and the last row out of the table leaves it behind.
void DBGridModel::aboutToInsert(int first, int last)
{
    m_blank = m_table->recordCount() == 0; // first is 0
    m_pending = !m_blank || last > first;
    if (m_pending)
        beginInsertRows(QModelIndex(), m_blank ? first + 1 : first, last);
}

void DBGridModel::aboutToRemove(int first, int last)
{
    const int count = m_table->recordCount();
    m_blank = last - first + 1 == count; // first is 0, last is count - 1
    m_pending = !m_blank || count > 1;
    if (m_pending)
        beginRemoveRows(QModelIndex(), m_blank ? 1 : first, last);
}

void DBGridModel::finish(bool inserted)
{
    if (m_pending)
        inserted ? endInsertRows() : endRemoveRows();
    if (m_blank)
        emitRowsChanged(0, 0);
}
