#pragma once

#include "table.h"

#include <QObject>
#include <QPointer>

// Links a grid to a table. With automatic editing on, the first change typed into a cell
// of the current row starts editing that row.
class DataSource : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool autoEdit READ autoEdit WRITE setAutoEdit)
public:
    explicit DataSource(QObject *parent = nullptr) : QObject(parent) {}

    void setDataSet(Table *table) { m_table = table; }
    Table *dataSet() const { return m_table; }
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool on) { m_autoEdit = on; }

    // Called on the first change of the current row: starts editing it where automatic
    // editing is on. True when the row is being edited (or is a new row) afterwards.
    bool edit()
    {
        if (!m_table || !m_table->isActive())
            return false;
        if (m_autoEdit && m_table->state() == Table::Browse && m_table->canModify())
            m_table->edit();
        return m_table->state() == Table::Edit || m_table->state() == Table::Insert;
    }

private:
    QPointer<Table> m_table;
    bool m_autoEdit = true;
};
