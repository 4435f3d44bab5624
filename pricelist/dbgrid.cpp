#include "dbgrid.h"

#include "celldelegate.h"
#include "datasource.h"
#include "dbgridmodel.h"
#include "errors.h"
#include "gridheaders.h"
#include "guard.h"
#include "table.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

#include <utility>

namespace {

bool isTypedCharacter(const QKeyEvent *event);

// A key that only moves the cursor (or leaves the row): it needs no values of the row.
bool isMove(const QKeyEvent *event)
{
    static const QList<int> moves = {Qt::Key_Up,   Qt::Key_Down,    Qt::Key_PageUp, Qt::Key_PageDown,
                                     Qt::Key_Home, Qt::Key_End,     Qt::Key_Left,   Qt::Key_Right,
                                     Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Escape};
    return moves.contains(event->key()) ||
           !(isTypedCharacter(event) || event->key() == Qt::Key_F2 || event->key() == Qt::Key_Return ||
             event->key() == Qt::Key_Enter || event->key() == Qt::Key_Insert || event->key() == Qt::Key_Delete);
}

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

DBGrid::DBGrid(QWidget *parent) : QTableView(parent), m_model(new DBGridModel(this)), m_delegate(new CellDelegate(this))
{
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(true); // Tab and Shift+Tab reach keyPressEvent() instead of moving the focus
    setFocusPolicy(Qt::StrongFocus);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSource(DataSource *source)
{
    m_source = source;
    Table *t = table();
    m_model->setTable(t);
    // The model repaints the cells and titles when the rows or fields change.
    if (t) {
        connect(t, &Table::currentChanged, this, [this] {
            syncCurrent(selectedColumn());
            reopenCell();
        });
        connect(t, &Table::busyChanged, this, &DBGrid::busyChanged);
        connect(t, &Table::writeFinished, this, guard([this](const QString &message) { writeFinished(message); }));
        // What waits for the current row's read goes on as after a write.
        connect(t, &Table::readFinished, this, guard([this](const QString &message) { writeFinished(message); }));
        connect(t, &Table::readFailed, this, guard([](const QString &message) { throw EDatabaseError(message); }));
    }
    syncCurrent(selectedColumn());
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
    verticalHeader()->setDefaultSectionSize(rowPitch());
    horizontalHeader()->setFixedHeight(titlePitch());
    updateGeometries();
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

bool DBGrid::currentRowRead() const
{
    const Table *t = table();
    return !t || !t->isActive() || t->recNo() < 0 || t->isRead(t->recNo());
}

int DBGrid::currentRowIndex() const
{
    const Table *t = table();
    return t && t->isActive() && t->recNo() >= 0 ? t->recNo() : 0;
}

QLineEdit *DBGrid::cellEditor() const
{
    return m_delegate->editor();
}

bool DBGrid::isEditing() const
{
    return cellEditor() && cellEditor()->isVisible();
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
    return t && t->isActive() && t->canModify() && m_model->isWritable(selectedColumn());
}

// ---- keys ----------------------------------------------------------------------------------

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    guarded([&] {
        // A key that changes the row waits for its values also where their last read failed:
        // it reads them again.
        if (table() && (table()->isBusy() || (!currentRowRead() && !isMove(event))) &&
            !(event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
            hold(event);
            table()->readCurrent();
            return;
        }
        m_deferred = false;
        const bool handled = handleKey(event, false);
        if (std::exchange(m_deferred, false))
            hold(event);
        if (handled)
            return;
        if (!isTypedCharacter(event)) {
            event->ignore();
            return;
        }
        // Where the cell cannot be changed, typing changes nothing. The editor opens with its
        // text all selected and takes the character in place of the text.
        if (canEditCell() && !rejectCharacter(event->text().at(0)) && openCell(true))
            QCoreApplication::sendEvent(cellEditor(), event);
    });
}

bool DBGrid::editorKey(QKeyEvent *event)
{
    bool consumed = true;
    guarded([&] {
        if (table() && table()->isBusy() && !(event->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
            hold(event);
            table()->readCurrent();
            return;
        }
        m_deferred = false;
        consumed = handleKey(event, true);
        if (std::exchange(m_deferred, false))
            hold(event);
        consumed = consumed ||
                   (!cellEditor()->isReadOnly() && isTypedCharacter(event) && rejectCharacter(event->text().at(0)));
    });
    return consumed;
}

bool DBGrid::handleKey(QKeyEvent *event, bool fromEditor)
{
    // The keys that move the cursor, and how the view moves it.
    static const QHash<int, CursorAction> moves = {
        {Qt::Key_Up, MoveUp},     {Qt::Key_Down, MoveDown},         {Qt::Key_PageUp, MovePageUp},
        {Qt::Key_Home, MoveHome}, {Qt::Key_PageDown, MovePageDown}, {Qt::Key_End, MoveEnd},
        {Qt::Key_Left, MoveLeft}, {Qt::Key_Right, MoveRight}};
    static const QList<int> others = {Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Return,
                                      Qt::Key_Enter, Qt::Key_F2,      Qt::Key_Escape};
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool control = modifiers & Qt::ControlModifier;
    const int key = event->key();
    const bool homeEnd = key == Qt::Key_Home || key == Qt::Key_End;
    const bool leftRight = key == Qt::Key_Left || key == Qt::Key_Right;
    if ((modifiers & (Qt::AltModifier | Qt::MetaModifier)) ||
        !(moves.contains(key) || others.contains(key) || (key == Qt::Key_Insert && !modifiers) ||
          (key == Qt::Key_Delete && control)))
        return false;
    // The editor keeps Home and End, and Left and Right until the caret is at the edge of its text.
    if (fromEditor && ((homeEnd && !control) || (leftRight && !atEdge(cellEditor(), key == Qt::Key_Left))))
        return false;
    Table *t = table();
    if (!t || !t->isActive()) // a closed table: the keys do nothing
        return true;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        tab(!(modifiers & Qt::ShiftModifier) && key == Qt::Key_Tab);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the editor, Enter puts the typed value into the row and closes it.
        if (isEditing()) {
            commitCell();
            closeCell();
            break;
        }
        Q_FALLTHROUGH();
    case Qt::Key_F2:
        if (!isEditing())
            openCell(true);
        break;
    case Qt::Key_Escape:
        escape();
        break;
    case Qt::Key_Insert:
        insertRow();
        break;
    case Qt::Key_Delete:
        deleteRow();
        break;
    default:
        if (key == Qt::Key_Down && currentRowIndex() >= t->recordCount() - 1)
            appendRow();
        else if (homeEnd && control) // the first or last row, in the same column
            goTo(currentIndex().siblingAtRow(key == Qt::Key_End ? t->recordCount() - 1 : 0), true);
        else
            goTo(moveCursor(moves.value(key), modifiers), !homeEnd && !leftRight);
    }
    return true;
}

bool DBGrid::rejectCharacter(QChar c)
{
    const Table *t = table();
    const int field = m_model->fieldOf(selectedColumn());
    if (!t || field < 0 || t->fields()[field].acceptsChar(c))
        return false;
    QApplication::beep();
    emit keyRejected(c);
    return true;
}

bool DBGrid::openCell(bool selectAll)
{
    const QModelIndex index = currentIndex();
    if (!isEditing() && !edit(index, AllEditTriggers, nullptr))
        return false;
    scrollTo(index);
    cellEditor()->setFocus();
    if (selectAll)
        cellEditor()->selectAll();
    return true;
}

void DBGrid::commitCell()
{
    if (isEditing())
        commitData(cellEditor());
}

void DBGrid::closeCell()
{
    if (isEditing())
        closeEditor(cellEditor(), QAbstractItemDelegate::NoHint);
}

void DBGrid::goTo(const QModelIndex &cell, bool rowKey)
{
    if (!cell.isValid() || (!rowKey && cell == currentIndex()))
        return;
    commitCell();
    if (rowKey || cell.row() != currentRowIndex()) {
        if (!writeBeforeLeaving())
            return;
        table()->moveTo(cell.row());
    }
    settle(cell.column());
}

bool DBGrid::writeBeforeLeaving()
{
    Table *t = table();
    if (t->state() == Table::Browse || !t->modified())
        return true;
    t->post();
    m_deferred = true;
    return false;
}

void DBGrid::hold(const QKeyEvent *event)
{
    // The key comes again, to the cell editor where one is open then, or to the grid.
    const QEvent::Type type = event->type();
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const QString text = event->text();
    const bool autoRepeat = event->isAutoRepeat();
    m_waiting.append([=] {
        QKeyEvent again(type, key, modifiers, text, autoRepeat);
        // (The editor's, where one is open: the focus moves to it only once its window is
        // active again, after a box that closed.)
        QWidget *target = isEditing() ? static_cast<QWidget *>(cellEditor()) : this;
        QCoreApplication::sendEvent(target, &again);
    });
}

void DBGrid::holdClick(const QPoint &pos)
{
    m_waiting.append([this, pos] { click(pos); });
}

void DBGrid::writeFinished(const QString &message)
{
    if (!message.isEmpty()) {
        // The row stays as it is: what waited for its write does not happen.
        m_waiting.clear();
        throw EDatabaseError(message);
    }
    QList<std::function<void()>> pending = std::exchange(m_waiting, {});
    while (!pending.isEmpty()) {
        if (table() && table()->isBusy()) {
            m_waiting.append(pending); // behind the one that started the next write
            return;
        }
        guarded(pending.takeFirst());
    }
}

void DBGrid::busyChanged(bool busy)
{
    if (busy)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void DBGrid::settle(int column)
{
    closeCell();
    syncCurrent(column);
}

void DBGrid::syncCurrent(int column)
{
    // Moving the view's cursor closes the editor of the cell it leaves.
    const QModelIndex index = m_model->index(currentRowIndex(), column);
    if (index.isValid()) {
        setCurrentIndex(index);
        scrollTo(index);
    }
    viewport()->update();
    verticalHeader()->viewport()->update();
}

void DBGrid::escape()
{
    // First the typing in the cell is undone; then all changes of the row, and a new row
    // disappears.
    if (isEditing() && cellEditor()->isModified()) {
        closeCell();
        return;
    }
    table()->cancel();
    settle(selectedColumn());
}

// Down on the last row, and Tab past its last cell: the row is written and a new one follows,
// except after an untouched new row, or where the table cannot be changed.
bool DBGrid::appendRow()
{
    Table *t = table();
    commitCell();
    if (t->state() == Table::Insert && !t->modified())
        return false;
    if (!writeBeforeLeaving())
        return false;
    t->checkBrowseMode();
    if (!t->canModify())
        return false;
    t->append();
    settle(selectedColumn());
    return true;
}

// Tab skips the cells that cannot be edited; past the row's last (Shift: first) cell it goes
// on at the first (last) cell of the next (previous) row. (The view's own Tab stops on every
// cell and wraps from the last row to the first.)
void DBGrid::tab(bool forward)
{
    commitCell();
    const QHeaderView *header = horizontalHeader();
    const auto tabStop = [&](int from) {
        for (int v = from; v >= 0 && v < header->count(); v += forward ? 1 : -1) {
            if (m_model->isWritable(header->logicalIndex(v)))
                return header->logicalIndex(v);
        }
        return -1;
    };
    const int beside = tabStop(header->visualIndex(selectedColumn()) + (forward ? 1 : -1));
    if (beside >= 0) {
        goTo(currentIndex().siblingAtColumn(beside), false);
        return;
    }
    const int wrapped = tabStop(forward ? 0 : header->count() - 1);
    const int row = currentRowIndex();
    if (wrapped < 0 || (!forward && row <= 0))
        return;
    if (forward && row >= table()->recordCount() - 1) {
        if (appendRow())
            syncCurrent(wrapped);
        return;
    }
    goTo(m_model->index(forward ? row + 1 : row - 1, wrapped), true);
}

void DBGrid::insertRow()
{
    Table *t = table();
    if (!t->canModify())
        return;
    commitCell();
    if (!writeBeforeLeaving())
        return;
    t->insert();
    settle(selectedColumn());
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
    // A deletion under way: the cursor settles once the row is gone.
    if (t->remove())
        m_waiting.append([this] { settle(selectedColumn()); });
    else
        settle(selectedColumn());
}

void DBGrid::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // The editor of a row that goes closes first, giving the focus back to the grid: the view
    // would hide it where it stands, and the focus would go on from it as Tab does.
    if (isEditing() && currentIndex().row() >= start && currentIndex().row() <= end) {
        // The blank row of an empty table goes as the first typing makes it a new row: the
        // editor opens again on the new row with that typing.
        if (table() && table()->isEmpty())
            m_typing = {true, cellEditor()->text(), cellEditor()->cursorPosition()};
        closeCell();
    }
    QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void DBGrid::reopenCell()
{
    const Typing typing = std::exchange(m_typing, Typing());
    if (!typing.pending || !openCell(false))
        return;
    cellEditor()->setText(typing.text);
    cellEditor()->setModified(true);
    cellEditor()->setCursorPosition(typing.cursor);
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The table view tells a screen reader of every move of its current cell as a move of the
    // focus, even while it is hidden or another window has the focus (the price list's first
    // row, read out at start-up over the main menu): only a grid that has the focus says so.
    if (hasFocus())
        QTableView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
    if (current.isValid())
        m_column = current.column();
    // Typing reaches the grid as keys: the view would take an input method's text on a cell
    // with an editor as a search that moves its cursor.
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

// ---- mouse ---------------------------------------------------------------------------------

void DBGrid::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    guarded([&] {
        // A click on the current cell opens its editor: it waits for the row's values.
        const bool onCurrent = indexAt(pos).isValid() && indexAt(pos) == currentIndex();
        if (table() && (table()->isBusy() || (onCurrent && !currentRowRead()))) {
            holdClick(pos);
            table()->readCurrent();
            return;
        }
        click(pos);
    });
}

void DBGrid::click(const QPoint &pos)
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || !table() || !table()->isActive())
        return;
    if (index != currentIndex()) {
        m_deferred = false;
        goTo(index, false);
        if (std::exchange(m_deferred, false))
            holdClick(pos);
        return;
    }
    // A click on the current cell opens its editor at once, the caret where the click was
    // (the view's own trigger wants a selected cell and waits out a double click).
    if (!isEditing() && openCell(false))
        cellEditor()->setCursorPosition(cellEditor()->cursorPositionAt(cellEditor()->mapFrom(viewport(), pos)));
}
