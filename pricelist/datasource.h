#pragma once

#include <QObject>
#include <QPointer>

class Table;

// Links a grid to a table. With automatic editing on, the first change typed into a cell
// of the current row starts editing that row.
class DataSource : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool autoEdit READ autoEdit WRITE setAutoEdit)
public:
    explicit DataSource(QObject *parent = nullptr);

    void setDataSet(Table *table);
    Table *dataSet() const { return m_table; }
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

    // Called on the first change of the current row: starts editing it where automatic
    // editing is on. True when the row is being edited (or is a new row) afterwards.
    bool edit();

signals:
    void dataSetChanged();

private:
    QPointer<Table> m_table;
    bool m_autoEdit = true;
};
