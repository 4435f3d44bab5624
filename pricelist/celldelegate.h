#pragma once

#include <QStyledItemDelegate>

class DBGrid;

// A cell: its text centred in the grid's cell font and colours; the current cell in the
// highlight colours while the grid has the focus (the grid selects nothing, so the style's
// selection cannot show it).
class CellDelegate : public QStyledItemDelegate
{
public:
    explicit CellDelegate(DBGrid *grid);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    DBGrid *m_grid;
};
