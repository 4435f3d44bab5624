/*
 * Paints a grid's title row, indicator column and corner button as raised cells in place of the
 * style's drawing. The orientation given to the constructor picks the role, and the vertical
 * header also takes over painting the corner through an event filter. Nothing about the grid is
 * cached here: each paint asks it again for colours, fonts, titles and row marks, so a change
 * shows at the next repaint.
 */
#include "gridheaders.h"

#include "datasource.h"
#include "dbgrid.h"
#include "widgets.h"

#include <QAbstractButton>
#include <QPainter>

namespace {

// A fixed cell's raised edge in the face colour; the last pixel row and column are the grid line.
void drawRaisedCell(QPainter *painter, const QRect &rect, const QColor &face, const QPalette &palette)
{
    painter->fillRect(rect, face);
    const QRect cell = rect.adjusted(0, 0, -1, -1);
    painter->setPen(palette.color(QPalette::Light));
    painter->drawLine(cell.topLeft(), cell.topRight());
    painter->drawLine(cell.topLeft(), cell.bottomLeft());
    // Drawn after the light edges, so the shared top right and bottom left pixels end up dark.
    painter->setPen(palette.color(QPalette::Dark));
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->setPen(palette.color(QPalette::Shadow));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

GridHeader::GridHeader(Qt::Orientation orientation, DBGrid *grid) : QHeaderView(orientation, grid), m_grid(grid)
{
    const bool titles = orientation == Qt::Horizontal;
    setObjectName(titles ? QStringLiteral("titles") : QStringLiteral("indicator"));
    setSectionsMovable(titles);
    setSectionsClickable(false);
    setHighlightSections(false);
    setSectionResizeMode(titles ? QHeaderView::Interactive : QHeaderView::Fixed);
    setMinimumSectionSize(titles ? 2 : 1);
    // The indicator column: 11 pixels and the grid line. (The grid sets the title row's height.)
    if (titles)
        return;
    setFixedWidth(12);
    // Only direct children are searched, so a button nested deeper, as in a cell's editor, is not
    // taken for the corner.
    m_corner = grid->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (m_corner)
        m_corner->installEventFilter(this);
}

bool GridHeader::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_corner && event->type() == QEvent::Paint) {
        QPainter painter(m_corner);
        drawRaisedCell(&painter, m_corner->rect(), clBtnFace(), palette());
        // Returning true keeps the button's own paint handler from drawing over the cell.
        return true;
    }
    return QHeaderView::eventFilter(watched, event);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    if (orientation() == Qt::Horizontal) {
        drawRaisedCell(painter, rect, m_grid->titleColor(), palette());
        painter->setFont(m_grid->titleFont());
        painter->setPen(m_grid->titleTextColor());
        // The text keeps one pixel clear of the raised edges: in a section 50 pixels wide the grid
        // line is at 49, the dark edge at 48, and the text spans 2 to 46. The logical index keeps
        // a title with its column after a move.
        painter->drawText(rect.adjusted(2, 0, -3, -1), Qt::AlignCenter, m_grid->columnTitle(logicalIndex));
        painter->restore();
        return;
    }
    drawRaisedCell(painter, rect, clBtnFace(), palette());
    const QRect cell = rect.adjusted(0, 0, -1, -1);
    // In the 12 pixel column the cell spans 0 to 10, so the centre is 5 and both arrow and I-beam
    // cover 3 to 7.
    const QPoint c = cell.center();
    painter->setPen(palette().color(QPalette::WindowText));
    painter->setBrush(palette().color(QPalette::WindowText));
    switch (m_grid->markOf(logicalIndex)) {
    case DBGrid::Mark::Current: // an arrow pointing at the row
        painter->drawPolygon(QPolygon({{c.x() - 2, c.y() - 4}, {c.x() + 2, c.y()}, {c.x() - 2, c.y() + 4}}));
        break;
    case DBGrid::Mark::Editing: // the text cursor's I-beam
        painter->drawLines(QList<QLine>{{c.x(), c.y() - 5, c.x(), c.y() + 5},
                                        {c.x() - 2, c.y() - 6, c.x() - 1, c.y() - 6},
                                        {c.x() + 1, c.y() - 6, c.x() + 2, c.y() - 6},
                                        {c.x() - 2, c.y() + 6, c.x() - 1, c.y() + 6},
                                        {c.x() + 1, c.y() + 6, c.x() + 2, c.y() + 6}});
        break;
    case DBGrid::Mark::Inserting: {
        // A fixed pixel size keeps the star within the narrow column whatever the grid's font
        // size.
        QFont font = m_grid->font();
        font.setPixelSize(14);
        font.setBold(true);
        painter->setFont(font);
        painter->drawText(cell, Qt::AlignCenter, QStringLiteral("*"));
        break;
    }
    case DBGrid::Mark::None:
        break;
    }
    painter->restore();
}
