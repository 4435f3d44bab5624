#pragma once

#include <QHeaderView>

class DBGrid;

// A fixed cell's raised edge in the face colour; the last pixel row and column are the grid line.
// Drawn by hand: the styles' own header sections ignore a colour of the grid's choosing.
void drawRaisedCell(QPainter *painter, const QRect &rect, const QColor &face, const QPalette &palette);

// The grid's two headers, drawn by hand on raised cells. Vertical: the indicator column, the
// current row's mark (an arrow while browsing, an I-beam while the row is edited, a star on a
// new row) on button-face cells. Horizontal: the title row, the columns' titles in the grid's
// title font and colours; titles move and resize with the mouse.
class GridHeader : public QHeaderView
{
public:
    GridHeader(Qt::Orientation orientation, DBGrid *grid);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    DBGrid *m_grid;
};
