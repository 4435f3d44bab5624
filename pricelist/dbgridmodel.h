#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

#include <functional>

class Table;

// The table's rows as the grid's fixed columns show them. A column is bound to the table's
// field of its name, letter case not regarded; one without such a field shows blank cells.
// The grid always shows at least one row, blank while the table has none or is closed: the
// blank row goes (a removal) before the first rows come in (an insertion), and comes back
// (an insertion) after the last rows went, so that every row keeps its contents inside the
// brackets that Qt's model contract draws around an insertion or removal.
class DBGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DBGridModel(QObject *parent = nullptr);

    void setTable(Table *table);
    void addColumn(const QString &fieldName);
    // The table's field a column shows, -1 for none.
    int fieldOf(int column) const;
    // Whether the column's field can take a typed value (the table may still refuse any change).
    bool isWritable(int column) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The field's name as the table spells it, or the column's own name while the table is
    // closed or lacks the field.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // What a screen reader reads for a row's cell of the indicator column (the vertical
    // header's Qt::AccessibleTextRole), which shows no text; nothing until it is set.
    void setRowHeaderNames(std::function<QString(int row)> names) { m_rowHeaderNames = std::move(names); }
    // A cell of a field has an editor, read-only where the field cannot be changed.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // A value typed into a cell of the current row, which is being edited.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    void rowsChanged(int first, int last);
    void aboutToInsert(int first, int last);
    void inserted(int first, int last);
    void aboutToRemove(int first, int last);
    void removed(int first, int last);

    QPointer<Table> m_table;
    QStringList m_columns;
    std::function<QString(int row)> m_rowHeaderNames;
    bool m_blank = true; // the blank row stands for "no rows"
};
