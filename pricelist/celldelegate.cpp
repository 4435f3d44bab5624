#include "celldelegate.h"

#include "datasource.h"
#include "dbgrid.h"
#include "guard.h"
#include "table.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {
// The characters of the laid-out texts kept (some screens of cells), and the longest text
// kept: a longer one (a pasted page) is laid out as it is drawn.
constexpr int laidOutCharacters = 4096;
constexpr qsizetype longestLaidOut = 256;

// A text of one line without tabs, which a laid-out text draws as the painter's text
// drawing does.
bool isPlainLine(const QString &text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
}
} // namespace

CellDelegate::CellDelegate(DBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid), m_laidOut(laidOutCharacters) {}

void CellDelegate::drawCentred(QPainter *painter, const QRect &box, const QString &text) const
{
    if (text.isEmpty())
        return;
    if (text.size() > longestLaidOut || !isPlainLine(text)) {
        painter->drawText(box, Qt::AlignCenter, text);
        return;
    }
    if (painter->font() != m_laidOutFont) {
        m_laidOut.clear();
        m_laidOutFont = painter->font();
    }
    const QFontMetricsF metrics(painter->font());
    LaidOut *laidOut = m_laidOut.object(text);
    if (!laidOut) {
        laidOut = new LaidOut{QStaticText(text), metrics.horizontalAdvance(text)};
        laidOut->text.setTextFormat(Qt::PlainText);
        laidOut->text.prepare(QTransform(), painter->font());
        m_laidOut.insert(text, laidOut, int(text.size()));
    }
    const qreal width = laidOut->width;
    const qreal height = metrics.ascent() + metrics.descent();
    // Where the painter's text drawing puts it: the line centred in the box, clipped to the
    // box where it is wider.
    const QPointF at(box.x() + (box.width() - width) / 2, box.y() + (box.height() - height) / 2);
    if (width > box.width() || height > box.height())
        painter->setClipRect(box, Qt::IntersectClip);
    painter->drawStaticText(at, laidOut->text);
}

void CellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view marks its current cell while it has the focus.
    const bool current = option.state & QStyle::State_HasFocus;
    const QPalette &palette = m_grid->palette();
    painter->save();
    painter->fillRect(option.rect, current ? palette.color(QPalette::Highlight) : m_grid->cellColor());
    painter->setFont(m_grid->cellFont());
    painter->setPen(current ? palette.color(QPalette::HighlightedText) : m_grid->cellTextColor());
    drawCentred(painter, option.rect.adjusted(2, 0, -2, 0), index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QWidget *CellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("cellEditor"));
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignCenter);
    editor->setFont(m_grid->cellFont());
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, m_grid->cellColor());
    palette.setColor(QPalette::Text, m_grid->cellTextColor());
    editor->setPalette(palette);
    editor->setReadOnly(!m_grid->canEditCell());
    // A cell holds whatever its column holds: a line edit would take 32,767 characters, cutting
    // a longer typed or pasted text, or a longer stored one as the editor opens on it.
    editor->setMaxLength(std::numeric_limits<int>::max());
    // The first change of a cell puts the row into editing; where it cannot, the change is
    // not kept.
    QObject::connect(editor, &QLineEdit::textEdited, editor, guard([this, editor] {
                         if (!m_grid->dataSource() || !m_grid->dataSource()->edit())
                             editor->setModified(false);
                     }));
    m_editor = editor;
    return editor;
}

void CellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // The view sets it again on every change of the cell's row: the typing stays until it is
    // put into the row.
    auto *line = static_cast<QLineEdit *>(editor);
    if (!line->isModified())
        line->setText(index.data(Qt::EditRole).toString());
}

void CellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *line = static_cast<QLineEdit *>(editor);
    if (!line->isModified())
        return;
    // The view puts the typing into the row as its cursor leaves the cell; the grid before it
    // writes the row, and on Enter.
    guarded([&] {
        model->setData(index, line->text());
        line->setModified(false);
    });
}

void CellDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The whole cell; the style's rectangle would leave out its text margins.
    editor->setGeometry(option.rect);
}

bool CellDelegate::eventFilter(QObject *, QEvent *event)
{
    // The editor's keys, Tab included, go to the grid first. The delegate's own handling of
    // the editor stays out: it would close the editor with its typing when the focus leaves
    // the screen, and its Tab, Enter and Esc are not the grid's.
    return event->type() == QEvent::KeyPress && m_grid->editorKey(static_cast<QKeyEvent *>(event));
}
