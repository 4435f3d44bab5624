#include "celldelegate.h"

#include "datasource.h"
#include "dbgrid.h"
#include "table.h"

#include <QPainter>

CellDelegate::CellDelegate(DBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void CellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool current =
        m_grid->hasFocus() && index.row() == m_grid->currentRowIndex() && index.column() == m_grid->selectedColumn();
    const QPalette &palette = m_grid->palette();
    painter->save();
    painter->fillRect(option.rect, current ? palette.color(QPalette::Highlight) : m_grid->cellColor());
    painter->setFont(m_grid->cellFont());
    painter->setPen(current ? palette.color(QPalette::HighlightedText) : m_grid->cellTextColor());
    painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}
