#include "dbgrid.h"

#include "celldelegate.h"
#include "datasource.h"
#include "dbgridmodel.h"
#include "gridheaders.h"
#include "guard.h"
#include "table.h"
#include "widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>

namespace {

bool isTypedCharacter(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return text.size() == 1 && text.at(0).isPrint();
}

// Whether the caret stands where a Left or Right arrow leaves the cell editor.
bool atEdge(const QLineEdit *editor, bool left)
{
    if (editor->hasSelectedText())
        return editor->selectedText().size() == editor->text().size();
    return left ? editor->cursorPosition() == 0 : editor->cursorPosition() == editor->text().size();
}

} // namespace

// ---- the grid ------------------------------------------------------------------------------

DBGrid::DBGrid(QWidget *parent)
    : QTableView(parent), m_model(new DBGridModel(this)), m_editor(new QLineEdit(viewport()))
{
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true);
    setFocusPolicy(Qt::StrongFocus);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    m_look.cellFont = font();
    m_look.titleFont = font();

    // One cell editor for the grid's life: it keeps a cell's typing while the screen is away.
    m_editor->setObjectName(QStringLiteral("cellEditor"));
    m_editor->setFrame(false);
    m_editor->setAlignment(Qt::AlignCenter);
    m_editor->hide();
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::textEdited, this, &DBGrid::editorTextEdited);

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
        // The model repaints the titles when the fields change.
        connect(t, &Table::stateChanged, this, &DBGrid::syncCurrent);
        connect(t, &Table::currentChanged, this, &DBGrid::syncCurrent);
        connect(t, &Table::fieldsChanged, this, &DBGrid::syncCurrent);
    }
    if (m_source)
        connect(m_source, &DataSource::dataSetChanged, this, [this] { setDataSource(m_source); });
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

void DBGrid::setLook(const Look &look)
{
    m_look = look;
    m_editor->setFont(look.cellFont);
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Base, look.cellColor);
    palette.setColor(QPalette::Text, look.cellText);
    m_editor->setPalette(palette);
    updateSizes();
    viewport()->update();
    horizontalHeader()->viewport()->update();
}

int DBGrid::rowPitch() const
{
    // One text line of the grid's font plus 4 pixels, and the grid line.
    return QFontMetrics(font()).height() + 4 + (showGrid() ? 1 : 0);
}

int DBGrid::titlePitch() const
{
    return QFontMetrics(m_look.titleFont).height() + 4 + (showGrid() ? 1 : 0);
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

DBGrid::Mark DBGrid::markOf(int row) const
{
    const Table *t = table();
    if (!t || !t->isActive() || row != currentRowIndex())
        return Mark::None;
    return t->state() == Table::Edit ? Mark::Editing : t->state() == Table::Insert ? Mark::Inserting : Mark::Current;
}

bool DBGrid::canEditCell() const
{
    const Table *t = table();
    return t && t->isActive() && t->canModify() && isTabStop(m_column);
}

bool DBGrid::isTabStop(int column) const
{
    const Table *t = table();
    const int field = m_model->fieldOf(column);
    return t && field >= 0 && !t->fields()[field].readOnly;
}

int DBGrid::columnBeside(int visual, int step, bool tabStopsOnly) const
{
    const QHeaderView *header = horizontalHeader();
    for (int v = visual + step; v >= 0 && v < header->count(); v += step) {
        const int logical = header->logicalIndex(v);
        if (!tabStopsOnly || isTabStop(logical))
            return logical;
    }
    return -1;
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
    event->accept();
    guarded([&] {
        if (handleKey(event, false))
            return;
        if (isTypedCharacter(event))
            typeCharacter(event);
        else
            event->ignore();
    });
}

bool DBGrid::handleKey(QKeyEvent *event, bool fromEditor)
{
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return false;
    const bool control = modifiers & Qt::ControlModifier;
    const int key = event->key();
    const bool end = key == Qt::Key_End;
    const bool left = key == Qt::Key_Left;
    const auto run = [this](auto &&action) {
        // A closed table: the keys do nothing.
        if (table() && table()->isActive())
            action();
        return true;
    };
    switch (key) {
    case Qt::Key_Up:
        return run([this] { moveRowTo(currentRowIndex() - 1); });
    case Qt::Key_Down:
        return run([this] { nextRow(); });
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int rows = std::max(1, viewport()->height() / std::max(1, rowPitch())); // a page
        const int page = key == Qt::Key_PageUp ? -rows : rows;
        return run([this, page] { moveRowTo(currentRowIndex() + page); });
    }
    case Qt::Key_Home:
    case Qt::Key_End:
        if (control)
            return run([this, end] { moveRowTo(end ? table()->recordCount() - 1 : 0); });
        if (fromEditor) // the editor keeps them for its text
            return false;
        return run([this, end] { moveColumnTo(columnBeside(end ? columnCount() : -1, end ? -1 : 1, false)); });
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The editor keeps them until the caret is at the edge of its text.
        if (fromEditor && !atEdge(m_editor, left))
            return false;
        return run([this, left] {
            moveColumnTo(columnBeside(horizontalHeader()->visualIndex(m_column), left ? -1 : 1, false));
        });
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool forward = !(modifiers & Qt::ShiftModifier) && key == Qt::Key_Tab;
        return run([this, forward] { tab(forward); });
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return run([this] { enter(); });
    case Qt::Key_F2:
        return run([this] {
            if (!isEditing())
                showEditor(true);
        });
    case Qt::Key_Escape:
        return run([this] { escape(); });
    case Qt::Key_Insert:
        return modifiers == Qt::NoModifier && run([this] { insertRow(); });
    case Qt::Key_Delete:
        return control && run([this] { deleteRow(); });
    default:
        return false;
    }
}

bool DBGrid::rejectCharacter(QChar c)
{
    const Table *t = table();
    const int field = m_model->fieldOf(m_column);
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
    const int field = m_model->fieldOf(m_column);
    if (!t || !t->isActive() || field < 0)
        return;
    if (!m_editor->isVisible()) {
        m_editor->setText(TableField::text(t->value(currentRowIndex(), field)));
        m_editorChanged = false;
    }
    m_editor->setReadOnly(!canEditCell());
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

void DBGrid::settle()
{
    hideEditor();
    syncCurrent();
}

void DBGrid::commitEditor()
{
    if (!m_editor->isVisible() || !m_editorChanged)
        return;
    Table *t = table();
    const int field = m_model->fieldOf(m_column);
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
        m_editor->setText(TableField::text(t->value(currentRowIndex(), m_model->fieldOf(m_column))));
        hideEditor();
        return;
    }
    // Then all changes of the row; a new row disappears.
    t->cancel();
    settle();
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
    // An untouched new row on the last row stays: nothing is appended after it.
    if (onLast && t->state() == Table::Insert && !t->modified())
        return false;
    // An untouched new row goes and the row below it is current.
    t->moveTo(t->recNo() + 1);
    if (onLast && !t->canModify()) {
        syncCurrent();
        return false;
    }
    if (onLast)
        t->append();
    settle();
    return true;
}

void DBGrid::moveRowTo(int row)
{
    commitEditor();
    table()->moveTo(row);
    settle();
}

void DBGrid::moveColumnTo(int column)
{
    if (column < 0)
        return;
    commitEditor();
    m_column = column;
    settle();
}

// Tab skips the cells that cannot be edited; past the row's last (Shift: first) cell it goes
// on at the first (last) cell of the next (previous) row.
void DBGrid::tab(bool forward)
{
    commitEditor();
    const int step = forward ? 1 : -1;
    const int beside = columnBeside(horizontalHeader()->visualIndex(m_column), step, true);
    if (beside >= 0) {
        moveColumnTo(beside);
        return;
    }
    const int wrapped = columnBeside(forward ? -1 : columnCount(), step, true);
    if (wrapped < 0 || (!forward && table()->recNo() <= 0))
        return;
    if (forward && !nextRow())
        return;
    if (!forward)
        moveRowTo(currentRowIndex() - 1);
    m_column = wrapped;
    syncCurrent();
}

void DBGrid::insertRow()
{
    Table *t = table();
    if (!t->canModify())
        return;
    commitEditor();
    t->insert();
    settle();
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
    settle();
}

// ---- mouse ---------------------------------------------------------------------------------

void DBGrid::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::LeftButton)
        guarded([&] { press(event->position().toPoint()); });
}

void DBGrid::press(const QPoint &pos)
{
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
    settle();
}

// ---- painting, geometry --------------------------------------------------------------------

void DBGrid::updateEditorGeometries()
{
    QTableView::updateEditorGeometries();
    if (m_editor && m_editor->isVisible())
        m_editor->setGeometry(visualRect(m_model->index(currentRowIndex(), m_column)));
}

bool DBGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        // The editor's keys, Tab included, reach the grid first.
        auto *key = static_cast<QKeyEvent *>(event);
        bool consumed = true;
        guarded([&] {
            consumed = handleKey(key, true) ||
                       (!m_editor->isReadOnly() && isTypedCharacter(key) && rejectCharacter(key->text().at(0)));
        });
        return consumed;
    }
    if (watched == m_corner && event->type() == QEvent::Paint) {
        QPainter painter(m_corner);
        drawRaisedCell(&painter, m_corner->rect(), clBtnFace(), palette());
        return true;
    }
    return QTableView::eventFilter(watched, event);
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
