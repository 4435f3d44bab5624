#pragma once

#include <QHeaderView>

class DBGrid;

// The grid's two headers, drawn by hand on raised cells: the styles' own header sections
// ignore a colour of the grid's choosing. Vertical: the indicator column, the current row's
// mark (an arrow while browsing, an I-beam while the row is edited, a star on a new row) on
// button-face cells. Horizontal: the title row, the columns' titles in the grid's title font
// and colours; titles move and resize with the mouse.
class GridHeader : public QHeaderView
{
public:
    GridHeader(Qt::Orientation orientation, DBGrid *grid);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    // The corner above the indicator column, a raised cell in the face colour, as the style's
    // header section would not draw it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DBGrid *m_grid;
    QWidget *m_corner = nullptr;
};
