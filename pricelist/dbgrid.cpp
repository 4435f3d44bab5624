#include "dbgrid.h"

#include "datasource.h"
#include "table.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace {

// The indicator column's width, without its grid line.
constexpr int kIndicatorWidth = 11;

bool isTypedCharacter(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return text.size() == 1 && text.at(0).isPrint();
}

// A fixed cell's raised edge; the last pixel row and column are the grid line.
void drawRaisedCell(QPainter *painter, const QRect &rect, const QColor &face, const QPalette &palette)
{
    painter->fillRect(rect, face);
    const QRect cell = rect.adjusted(0, 0, -1, -1);
    painter->setPen(palette.color(QPalette::Light));
    painter->drawLine(cell.topLeft(), cell.topRight());
    painter->drawLine(cell.topLeft(), cell.bottomLeft());
    painter->setPen(palette.color(QPalette::Dark));
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->setPen(palette.color(QPalette::Shadow));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

// ---- the rows as the grid's columns show them ---------------------------------------------

class DBGridModel : public QAbstractTableModel
{
public:
    explicit DBGridModel(DBGrid *grid) : QAbstractTableModel(grid) {}

    struct Column
    {
        QString fieldName;
        int field = -1;
    };

    void setTable(Table *table)
    {
        if (m_table == table)
            return;
        beginResetModel();
        if (m_table)
            m_table->disconnect(this);
        m_table = table;
        if (m_table) {
            connect(m_table, &Table::fieldsChanged, this, &DBGridModel::fieldsChanged);
            connect(m_table, &Table::rowsAboutToBeInserted, this, &DBGridModel::aboutToInsert);
            connect(m_table, &Table::rowsInserted, this, &DBGridModel::inserted);
            connect(m_table, &Table::rowsAboutToBeRemoved, this, &DBGridModel::aboutToRemove);
            connect(m_table, &Table::rowsRemoved, this, &DBGridModel::removed);
            connect(m_table, &Table::rowChanged, this, &DBGridModel::rowChanged);
        }
        remap();
        endResetModel();
    }

    void addColumn(const QString &fieldName)
    {
        const int at = int(m_columns.size());
        beginInsertColumns(QModelIndex(), at, at);
        m_columns.append(Column{fieldName, m_table ? m_table->findField(fieldName) : -1});
        endInsertColumns();
    }

    int fieldOf(int column) const
    {
        return column >= 0 && column < m_columns.size() ? m_columns[column].field : -1;
    }
    QString fieldName(int column) const { return m_columns.value(column).fieldName; }
    QString title(int column) const
    {
        const int field = fieldOf(column);
        if (field >= 0 && m_table && m_table->isActive())
            return m_table->fields()[field].name;
        return fieldName(column);
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid())
            return 0;
        // The grid always shows at least one row, blank while there is no data.
        return m_table && m_table->isActive() ? std::max(1, m_table->recordCount()) : 1;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !m_table || !m_table->isActive())
            return QVariant();
        const int field = fieldOf(index.column());
        if (field < 0 || index.row() >= m_table->recordCount())
            return QVariant();
        return TableField::text(m_table->value(index.row(), field));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return title(section);
        return QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

private:
    void remap()
    {
        for (Column &column : m_columns)
            column.field = m_table ? m_table->findField(column.fieldName) : -1;
    }
    void fieldsChanged()
    {
        remap();
        if (!m_columns.isEmpty()) {
            emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
            emitRowChanged(0, rowCount() - 1);
        }
    }
    void emitRowChanged(int first, int last)
    {
        if (!m_columns.isEmpty())
            emit dataChanged(index(first, 0), index(last, int(m_columns.size()) - 1));
    }
    // The blank row stands for "no rows": the first row into an empty table takes its place,
    // and the last row out of the table leaves it behind.
    void aboutToInsert(int first, int last)
    {
        m_intoEmpty = m_table->recordCount() == 0;
        m_pending = !m_intoEmpty || last > first;
        if (m_pending) {
            if (m_intoEmpty)
                beginInsertRows(QModelIndex(), first + 1, last);
            else
                beginInsertRows(QModelIndex(), first, last);
        }
    }
    void inserted(int first, int last)
    {
        Q_UNUSED(last);
        if (m_pending)
            endInsertRows();
        if (m_intoEmpty)
            emitRowChanged(first, first);
    }
    void aboutToRemove(int first, int last)
    {
        const int count = m_table->recordCount();
        m_toEmpty = last - first + 1 == count;
        m_pending = !m_toEmpty || count > 1;
        if (m_pending) {
            if (m_toEmpty)
                beginRemoveRows(QModelIndex(), 1, count - 1);
            else
                beginRemoveRows(QModelIndex(), first, last);
        }
    }
    void removed(int, int)
    {
        if (m_pending)
            endRemoveRows();
        if (m_toEmpty)
            emitRowChanged(0, 0);
    }
    void rowChanged(int row)
    {
        if (row >= 0)
            emitRowChanged(row, row);
    }

    QPointer<Table> m_table;
    QVector<Column> m_columns;
    bool m_intoEmpty = false;
    bool m_toEmpty = false;
    bool m_pending = false;
};

// ---- the indicator column -----------------------------------------------------------------

class IndicatorHeader : public QHeaderView
{
public:
    explicit IndicatorHeader(DBGrid *grid) : QHeaderView(Qt::Vertical, grid), m_grid(grid)
    {
        setObjectName(QStringLiteral("indicator"));
        setSectionResizeMode(QHeaderView::Fixed);
        setSectionsClickable(false);
        setHighlightSections(false);
        setMinimumSectionSize(1);
    }
    QSize sizeHint() const override { return QSize(kIndicatorWidth + 1, defaultSectionSize()); }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        drawRaisedCell(painter, rect, palette().color(QPalette::Button), palette());
        const QRect cell = rect.adjusted(0, 0, -1, -1);
        const QPoint c = cell.center();
        painter->setPen(palette().color(QPalette::WindowText));
        painter->setBrush(palette().color(QPalette::WindowText));
        switch (m_grid->markOf(logicalIndex)) {
        case DBGrid::Mark::Current: {
            // An arrow pointing at the row.
            QPainterPath arrow;
            arrow.moveTo(c.x() - 2, c.y() - 4);
            arrow.lineTo(c.x() + 2, c.y());
            arrow.lineTo(c.x() - 2, c.y() + 4);
            arrow.closeSubpath();
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->drawPath(arrow);
            break;
        }
        case DBGrid::Mark::Editing:
            // The text cursor's I-beam.
            painter->drawLine(c.x(), c.y() - 5, c.x(), c.y() + 5);
            painter->drawLine(c.x() - 2, c.y() - 6, c.x() - 1, c.y() - 6);
            painter->drawLine(c.x() + 1, c.y() - 6, c.x() + 2, c.y() - 6);
            painter->drawLine(c.x() - 2, c.y() + 6, c.x() - 1, c.y() + 6);
            painter->drawLine(c.x() + 1, c.y() + 6, c.x() + 2, c.y() + 6);
            break;
        case DBGrid::Mark::Inserting: {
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

private:
    DBGrid *m_grid;
};

// ---- the title row ------------------------------------------------------------------------

class TitleHeader : public QHeaderView
{
public:
    explicit TitleHeader(DBGrid *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
    {
        setObjectName(QStringLiteral("titles"));
        setSectionsMovable(true);
        setSectionsClickable(false);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Interactive);
        setStretchLastSection(false);
        setMinimumSectionSize(2);
        setDefaultAlignment(Qt::AlignCenter);
    }
    QSize sizeHint() const override { return QSize(length(), m_grid->titlePitch()); }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        drawRaisedCell(painter, rect, m_grid->titleColor(), palette());
        painter->setFont(m_grid->titleFont());
        painter->setPen(m_grid->titleTextColor());
        painter->drawText(rect.adjusted(2, 0, -3, -1), Qt::AlignCenter, m_grid->columnTitle(logicalIndex));
        painter->restore();
    }

private:
    DBGrid *m_grid;
};

// ---- cells ---------------------------------------------------------------------------------

class CellDelegate : public QStyledItemDelegate
{
public:
    explicit CellDelegate(DBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The current cell in the highlight colours while the grid has the focus.
        const bool current = m_grid->hasFocus() && index.row() == m_grid->currentRowIndex()
            && index.column() == m_grid->selectedColumn();
        const QPalette &palette = m_grid->palette();
        painter->save();
        painter->fillRect(option.rect, current ? palette.color(QPalette::Highlight) : m_grid->cellColor());
        painter->setFont(m_grid->cellFont());
        painter->setPen(current ? palette.color(QPalette::HighlightedText) : m_grid->cellTextColor());
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

private:
    DBGrid *m_grid;
};

// ---- the cell editor -----------------------------------------------------------------------

class InplaceEdit : public QLineEdit
{
public:
    explicit InplaceEdit(DBGrid *grid) : QLineEdit(grid->viewport()), m_grid(grid)
    {
        setObjectName(QStringLiteral("cellEditor"));
        setFrame(false);
        setAlignment(Qt::AlignCenter);
        hide();
    }

    // Whether the caret stands where a Left or Right arrow leaves the editor.
    bool atEdge(bool left) const
    {
        if (hasSelectedText())
            return selectedText().size() == text().size();
        return left ? cursorPosition() == 0 : cursorPosition() == text().size();
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                m_grid->handleKey(key, true);
                return true;
            }
        }
        return QLineEdit::event(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_grid->handleKey(event, true))
            return;
        if (!isReadOnly() && isTypedCharacter(event) && m_grid->rejectCharacter(event->text().at(0)))
            return;
        QLineEdit::keyPressEvent(event);
    }

private:
    DBGrid *m_grid;
};

// ---- the grid ------------------------------------------------------------------------------

DBGrid::DBGrid(QWidget *parent) : QTableView(parent), m_model(new DBGridModel(this)), m_editor(nullptr)
{
    setVerticalHeader(new IndicatorHeader(this));
    setHorizontalHeader(new TitleHeader(this));
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setFocusPolicy(Qt::StrongFocus);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    m_cellFont = font();
    m_titleFont = font();

    auto *editor = new InplaceEdit(this);
    m_editor = editor;
    connect(editor, &QLineEdit::textEdited, this, &DBGrid::editorTextEdited);

    const QList<QAbstractButton *> buttons = findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (!buttons.isEmpty()) {
        m_corner = buttons.first();
        m_corner->installEventFilter(this);
    }
    updateSizes();
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSource(DataSource *source)
{
    if (m_source)
        m_source->disconnect(this);
    if (Table *old = table())
        old->disconnect(this);
    m_source = source;
    Table *t = table();
    m_model->setTable(t);
    if (t) {
        connect(t, &Table::stateChanged, this, &DBGrid::tableStateChanged);
        connect(t, &Table::currentChanged, this, &DBGrid::tableStateChanged);
        connect(t, &Table::fieldsChanged, this, &DBGrid::tableStateChanged);
    }
    if (m_source) {
        connect(m_source, &DataSource::dataSetChanged, this, [this] { setDataSource(m_source); });
    }
    syncCurrent();
}

Table *DBGrid::table() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void DBGrid::addColumn(const QString &fieldName, int width)
{
    m_model->addColumn(fieldName);
    horizontalHeader()->resizeSection(m_model->columnCount() - 1, width + (showGrid() ? 1 : 0));
}

int DBGrid::columnCount() const
{
    return m_model->columnCount();
}

QString DBGrid::columnFieldName(int column) const
{
    return m_model->fieldName(column);
}

QString DBGrid::columnTitle(int column) const
{
    return m_model->title(column);
}

void DBGrid::setCellFont(const QFont &font)
{
    m_cellFont = font;
    m_editor->setFont(font);
    viewport()->update();
}

void DBGrid::setCellTextColor(const QColor &color)
{
    m_cellText = color;
    viewport()->update();
}

void DBGrid::setCellColor(const QColor &color)
{
    m_cellColor = color;
    viewport()->update();
}

void DBGrid::setTitleFont(const QFont &font)
{
    m_titleFont = font;
    updateSizes();
}

void DBGrid::setTitleTextColor(const QColor &color)
{
    m_titleText = color;
    horizontalHeader()->viewport()->update();
}

void DBGrid::setTitleColor(const QColor &color)
{
    m_titleColor = color;
    horizontalHeader()->viewport()->update();
}

int DBGrid::rowPitch() const
{
    // One text line of the grid's font plus 4 pixels, and the grid line.
    return QFontMetrics(font()).height() + 4 + (showGrid() ? 1 : 0);
}

int DBGrid::titlePitch() const
{
    return QFontMetrics(m_titleFont).height() + 4 + (showGrid() ? 1 : 0);
}

void DBGrid::updateSizes()
{
    verticalHeader()->setDefaultSectionSize(rowPitch());
    horizontalHeader()->setFixedHeight(titlePitch());
    updateGeometries();
}

void DBGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateSizes();
}

int DBGrid::currentRowIndex() const
{
    const Table *t = table();
    return t && t->isActive() && t->recNo() >= 0 ? t->recNo() : 0;
}

QLineEdit *DBGrid::cellEditor() const
{
    return m_editor;
}

bool DBGrid::isEditing() const
{
    return m_editor->isVisible();
}

DBGrid::Mark DBGrid::markOf(int row) const
{
    const Table *t = table();
    if (!t || !t->isActive() || row != currentRowIndex())
        return Mark::None;
    switch (t->state()) {
    case Table::Edit:
        return Mark::Editing;
    case Table::Insert:
        return Mark::Inserting;
    default:
        return Mark::Current;
    }
}

int DBGrid::fieldOfColumn(int column) const
{
    return m_model->fieldOf(column);
}

bool DBGrid::canEditCell() const
{
    const Table *t = table();
    const int field = fieldOfColumn(m_column);
    return t && t->isActive() && t->canModify() && field >= 0 && !t->fields()[field].readOnly;
}

bool DBGrid::isTabStop(int column) const
{
    const Table *t = table();
    const int field = fieldOfColumn(column);
    return t && field >= 0 && !t->fields()[field].readOnly;
}

int DBGrid::visualNeighbour(int column, int step, bool tabStopsOnly) const
{
    const QHeaderView *header = horizontalHeader();
    for (int v = header->visualIndex(column) + step; v >= 0 && v < header->count(); v += step) {
        const int logical = header->logicalIndex(v);
        if (!tabStopsOnly || isTabStop(logical))
            return logical;
    }
    return -1;
}

int DBGrid::edgeColumn(bool last, bool tabStopsOnly) const
{
    const QHeaderView *header = horizontalHeader();
    const int count = header->count();
    for (int i = 0; i < count; ++i) {
        const int logical = header->logicalIndex(last ? count - 1 - i : i);
        if (!tabStopsOnly || isTabStop(logical))
            return logical;
    }
    return -1;
}

int DBGrid::visibleRowCount() const
{
    return std::max(1, viewport()->height() / std::max(1, rowPitch()));
}

// ---- keys ----------------------------------------------------------------------------------

bool DBGrid::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QTableView::event(event);
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event, false)) {
        event->accept();
        return;
    }
    if (isTypedCharacter(event)) {
        event->accept();
        typeCharacter(event);
        return;
    }
    event->ignore();
}

bool DBGrid::handleKey(QKeyEvent *event, bool fromEditor)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers()
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool control = modifiers & Qt::ControlModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    Table *t = table();
    // A closed table: the keys do nothing.
    const bool active = t && t->isActive();
    auto *editor = static_cast<InplaceEdit *>(m_editor);

    switch (event->key()) {
    case Qt::Key_Up:
        if (active)
            priorRow();
        return true;
    case Qt::Key_Down:
        if (active)
            nextRow();
        return true;
    case Qt::Key_PageUp:
        if (active)
            moveRowTo(currentRowIndex() - visibleRowCount());
        return true;
    case Qt::Key_PageDown:
        if (active)
            moveRowTo(currentRowIndex() + visibleRowCount());
        return true;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool end = event->key() == Qt::Key_End;
        if (control) {
            if (active)
                moveRowTo(end ? t->recordCount() - 1 : 0);
            return true;
        }
        if (fromEditor)
            return false;
        if (active)
            moveColumnTo(edgeColumn(end, false));
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const bool left = event->key() == Qt::Key_Left;
        if (fromEditor && !editor->atEdge(left))
            return false;
        if (active)
            moveColumnTo(visualNeighbour(m_column, left ? -1 : 1, false));
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (active) {
            if (shift || event->key() == Qt::Key_Backtab)
                tabBackward();
            else
                tabForward();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (active)
            enter();
        return true;
    case Qt::Key_F2:
        if (active && !isEditing())
            showEditor(true);
        return true;
    case Qt::Key_Escape:
        if (active)
            escape();
        return true;
    case Qt::Key_Insert:
        if (modifiers != Qt::NoModifier)
            return false;
        if (active)
            insertRow();
        return true;
    case Qt::Key_Delete:
        if (!control)
            return false;
        if (active)
            deleteRow();
        return true;
    default:
        return false;
    }
}

bool DBGrid::rejectCharacter(QChar c)
{
    const Table *t = table();
    const int field = fieldOfColumn(m_column);
    if (!t || field < 0 || t->fields()[field].acceptsChar(c))
        return false;
    QApplication::beep();
    emit keyRejected(c);
    return true;
}

void DBGrid::typeCharacter(QKeyEvent *event)
{
    // Where the cell cannot be changed, typing changes nothing.
    if (!canEditCell())
        return;
    if (rejectCharacter(event->text().at(0)))
        return;
    showEditor(true);
    // The editor, its text all selected, takes the character in place of the text.
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                   ushort(event->count()));
    QCoreApplication::sendEvent(m_editor, &copy);
}

void DBGrid::showEditor(bool selectAll)
{
    Table *t = table();
    const int field = fieldOfColumn(m_column);
    if (!t || !t->isActive() || field < 0)
        return;
    if (!m_editor->isVisible()) {
        m_editor->setText(TableField::text(t->value(currentRowIndex(), field)));
        m_editorChanged = false;
    }
    m_editor->setReadOnly(!canEditCell());
    m_editor->setFont(m_cellFont);
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Base, m_cellColor);
    palette.setColor(QPalette::Text, m_cellText);
    m_editor->setPalette(palette);
    const QModelIndex index = m_model->index(currentRowIndex(), m_column);
    scrollTo(index);
    m_editor->setGeometry(visualRect(index));
    m_editor->show();
    m_editor->setFocus();
    if (selectAll)
        m_editor->selectAll();
}

void DBGrid::hideEditor()
{
    m_editorChanged = false;
    if (!m_editor->isVisible())
        return;
    if (m_editor->hasFocus())
        setFocus();
    m_editor->hide();
    viewport()->update();
}

void DBGrid::commitEditor()
{
    if (!m_editor->isVisible() || !m_editorChanged)
        return;
    Table *t = table();
    const int field = fieldOfColumn(m_column);
    if (!t || field < 0 || !m_source || !m_source->edit())
        return;
    t->setText(field, m_editor->text());
    m_editorChanged = false;
}

void DBGrid::editorTextEdited()
{
    // The first change of a cell puts the row into editing.
    if (m_source && m_source->edit())
        m_editorChanged = true;
}

void DBGrid::escape()
{
    Table *t = table();
    if (m_editor->isVisible() && m_editorChanged) {
        // First the typing in the cell is undone.
        m_editor->setText(TableField::text(t->value(currentRowIndex(), fieldOfColumn(m_column))));
        hideEditor();
        return;
    }
    // Then all changes of the row; a new row disappears.
    t->cancel();
    hideEditor();
    syncCurrent();
}

void DBGrid::enter()
{
    if (isEditing()) {
        commitEditor();
        hideEditor();
    } else {
        showEditor(true);
    }
}

bool DBGrid::nextRow()
{
    Table *t = table();
    commitEditor();
    const bool onLast = t->recNo() >= t->recordCount() - 1;
    if (t->state() == Table::Insert && !t->modified()) {
        if (onLast)
            return false;
        // The untouched new row goes and the row below it is current.
        t->cancel();
    } else {
        t->moveBy(1);
        if (onLast) {
            if (!t->canModify()) {
                syncCurrent();
                return false;
            }
            t->append();
        }
    }
    hideEditor();
    syncCurrent();
    return true;
}

bool DBGrid::priorRow()
{
    Table *t = table();
    commitEditor();
    if (t->state() == Table::Insert && !t->modified() && t->recNo() == t->recordCount() - 1)
        t->cancel();
    else
        t->moveBy(-1);
    hideEditor();
    syncCurrent();
    return true;
}

void DBGrid::moveRowTo(int row)
{
    Table *t = table();
    commitEditor();
    t->moveTo(row);
    hideEditor();
    syncCurrent();
}

void DBGrid::moveColumnTo(int column)
{
    if (column < 0)
        return;
    commitEditor();
    m_column = column;
    hideEditor();
    syncCurrent();
}

void DBGrid::tabForward()
{
    commitEditor();
    const int next = visualNeighbour(m_column, 1, true);
    if (next >= 0) {
        moveColumnTo(next);
        return;
    }
    const int first = edgeColumn(false, true);
    if (first < 0)
        return;
    if (nextRow()) {
        m_column = first;
        syncCurrent();
    }
}

void DBGrid::tabBackward()
{
    commitEditor();
    const int previous = visualNeighbour(m_column, -1, true);
    if (previous >= 0) {
        moveColumnTo(previous);
        return;
    }
    const int last = edgeColumn(true, true);
    if (last < 0 || table()->recNo() <= 0)
        return;
    if (priorRow()) {
        m_column = last;
        syncCurrent();
    }
}

void DBGrid::insertRow()
{
    Table *t = table();
    if (!t->canModify())
        return;
    commitEditor();
    t->insert();
    hideEditor();
    syncCurrent();
}

void DBGrid::deleteRow()
{
    Table *t = table();
    if (!t->canModify() || t->recordCount() == 0)
        return;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Delete record?"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setObjectName(QStringLiteral("ConfirmBox"));
    box.setDefaultButton(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setFocus();
    box.setEscapeButton(QMessageBox::Cancel);
    box.setWindowModality(Qt::ApplicationModal);
    if (box.exec() != QMessageBox::Ok)
        return;
    t->remove();
    hideEditor();
    syncCurrent();
}

// ---- mouse ---------------------------------------------------------------------------------

void DBGrid::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    Table *t = table();
    if (!index.isValid() || !t || !t->isActive())
        return;
    if (index.row() == currentRowIndex() && index.column() == m_column) {
        if (!isEditing()) {
            showEditor(false);
            m_editor->setCursorPosition(m_editor->cursorPositionAt(m_editor->mapFrom(viewport(), pos)));
        }
        return;
    }
    commitEditor();
    if (index.row() != currentRowIndex())
        t->moveTo(index.row());
    m_column = index.column();
    hideEditor();
    syncCurrent();
}

void DBGrid::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void DBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    mousePressEvent(event);
}

// ---- focus, painting, geometry -------------------------------------------------------------

void DBGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    viewport()->update();
}

void DBGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

void DBGrid::updateEditorGeometries()
{
    QTableView::updateEditorGeometries();
    if (m_editor && m_editor->isVisible())
        m_editor->setGeometry(visualRect(m_model->index(currentRowIndex(), m_column)));
}

void DBGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    updateEditorGeometries();
}

bool DBGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_corner && event->type() == QEvent::Paint) {
        paintCorner(m_corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void DBGrid::paintCorner(QWidget *corner)
{
    QPainter painter(corner);
    drawRaisedCell(&painter, corner->rect(), palette().color(QPalette::Button), palette());
}

void DBGrid::syncCurrent()
{
    if (m_column >= m_model->columnCount())
        m_column = std::max(0, m_model->columnCount() - 1);
    const QModelIndex index = m_model->index(currentRowIndex(), m_column);
    if (selectionModel() && index.isValid()) {
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        scrollTo(index);
    }
    updateEditorGeometries();
    viewport()->update();
    verticalHeader()->viewport()->update();
}

void DBGrid::tableStateChanged()
{
    syncCurrent();
    horizontalHeader()->viewport()->update();
}
