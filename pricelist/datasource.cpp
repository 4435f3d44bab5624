/*
 * Holds the table for a grid and decides whether typing may change its current row.
 */
#include "datasource.h"

#include "table.h"

DataSource::DataSource(QObject *parent) : QObject(parent) {}

void DataSource::setDataSet(Table *table)
{
    if (m_table == table)
        return;
    m_table = table;
    emit dataSetChanged();
}

bool DataSource::edit()
{
    if (!m_table || !m_table->isActive())
        return false;
    // A row already in Edit or Insert skips this and still gives true.
    if (m_autoEdit && m_table->state() == Table::Browse && m_table->canModify())
        m_table->edit();
    return m_table->state() == Table::Edit || m_table->state() == Table::Insert;
}
