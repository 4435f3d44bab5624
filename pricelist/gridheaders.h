#pragma once

#include <QHeaderView>

class DBGrid;

// A fixed cell's raised edge in the face colour; the last pixel row and column are the grid line.
// Drawn by hand: the styles' own header sections ignore a colour of the grid's choosing.
void drawRaisedCell(QPainter *painter, const QRect &rect, const QColor &face, const QPalette &palette);

// The indicator column: the current row's mark (an arrow while browsing, an I-beam while the
// row is edited, a star on a new row) on raised button-face cells.
class IndicatorHeader : public QHeaderView
{
public:
    explicit IndicatorHeader(DBGrid *grid);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    DBGrid *m_grid;
};

// The title row: the columns' titles in the grid's title font and colours, on raised cells;
// titles move and resize with the mouse.
class TitleHeader : public QHeaderView
{
public:
    explicit TitleHeader(DBGrid *grid);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    DBGrid *m_grid;
};
