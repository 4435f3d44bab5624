#pragma once

#include <QColor>
#include <QFont>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>

#include <functional>

class CellDelegate;
class DataSource;
class DBGridModel;
class QLineEdit;
class Table;

// A data grid: the rows of a table under a title row, with an indicator column at the left
// that marks the current row (an arrow while browsing, an edit mark while the row is edited,
// an insert mark on a new row). Its columns are fixed and bound to the table's fields by
// name, without regard to letter case; a column whose field the table lacks shows its title
// over blank cells.
//
// The keyboard and the mouse work the table as the salon's grid always did: typing, F2,
// Enter or a click on the current cell open the cell editor; moving off a changed row writes
// it; Tab skips what cannot be edited; Down on the last row appends; Insert inserts;
// Esc undoes the cell, then the row; Ctrl+Delete deletes after a confirmation. A refused
// write is shown in the error box by the key or click that caused it, and nothing moves.
//
// Qt's view carries the cursor (its current index, kept on the table's current row) and where
// each key takes it, the scrolling, the columns' moving and sizing, and the cell editor that
// the delegate makes. The grid maps the keys to those moves itself: a row key writes the row
// before the cursor moves (also at the first or last row, where it stays), and a refused write
// keeps it in place, where the view's own key handling would have moved it first.
//
// A row's write goes on while the grid takes no part in it (the table writes on a thread of
// its own): the key or click that left the row waits for the write, the busy cursor shows
// over the grid, and every key and click that comes meanwhile waits behind it, in its order.
// Once the row is written they go on as they came; a refused write shows its error box, and
// what waited is dropped.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);
    ~DBGrid() override;

    // Once, after the columns are added.
    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    Table *table() const;

    // Columns, in the order they are added; the width is that of the cells, without the
    // grid line.
    void addColumn(const QString &fieldName, int width);
    int columnCount() const { return model()->columnCount(); }
    // The title the column shows: the field's name as the table spells it, or the column's
    // own name while the table is closed or lacks the field.
    QString columnTitle(int column) const { return model()->headerData(column, Qt::Horizontal).toString(); }

    // Cells: font, text colour, background; titles: font, text colour, background.
    // All columns share them.
    struct Look {
        QFont cellFont;
        QColor cellText = Qt::blue;
        QColor cellColor = Qt::white;
        QFont titleFont;
        QColor titleText = Qt::black;
        QColor titleColor = QColor(192, 192, 192);
    };
    // Also sets the rows' and the titles' heights from the grid's and the titles' fonts.
    void setLook(const Look &look);
    QFont cellFont() const { return m_look.cellFont; }
    QColor cellTextColor() const { return m_look.cellText; }
    QColor cellColor() const { return m_look.cellColor; }
    QFont titleFont() const { return m_look.titleFont; }
    QColor titleTextColor() const { return m_look.titleText; }
    QColor titleColor() const { return m_look.titleColor; }

    // The current cell: the table's current row (row 0 while the table has none) and the
    // current column (by column number, whatever the column's place on screen).
    int currentRowIndex() const;
    // Whether the current row's values are there (a table not open has none to read).
    bool currentRowRead() const;
    int selectedColumn() const { return m_column; }
    // The cell editor last opened; the cell is being edited while it is visible.
    QLineEdit *cellEditor() const;
    bool isEditing() const;
    // Whether typing can change the current cell.
    bool canEditCell() const;
    // The height of a data row and of the title row, grid line included.
    int rowPitch() const;
    int titlePitch() const;

    // For the indicator column.
    enum class Mark { None, Current, Editing, Inserting };
    Mark markOf(int row) const;

signals:
    // A typed character that the column's type does not accept; the grid has beeped.
    void keyRejected(QChar character);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // The view's own drag and release handling (selection, edit triggers) has nothing to do.
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { mousePressEvent(event); }
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    friend class CellDelegate;
    // The cell editor's keys, before the editor sees them; true where the grid takes the key.
    bool editorKey(QKeyEvent *event);
    // Keys from the grid or from its cell editor; false where the editor keeps the key.
    bool handleKey(QKeyEvent *event, bool fromEditor);
    bool rejectCharacter(QChar c);
    // Opens the current cell's editor (or focuses the open one); false where the cell has none.
    bool openCell(bool selectAll);
    // Puts the editor's typing into the row; closes the editor, dropping what was not put.
    void commitCell();
    void closeCell();
    // Moves the cursor to a cell. The table moves first, writing the row left; a row key moves
    // it also where the row stays, which writes or drops the row as leaving it does. A refused
    // write throws before the cursor moves.
    void goTo(const QModelIndex &cell, bool rowKey);
    // The editor closes and the cursor stands on the table's current row, in that column.
    void settle(int column);
    void syncCurrent(int column);
    void escape();
    bool appendRow();
    void tab(bool forward);
    void insertRow();
    void deleteRow();
    void click(const QPoint &pos);
    // Before a key or click leaves a changed row: starts its write and false, the key or
    // click then waiting for it; true where the row may be left now.
    bool writeBeforeLeaving();
    // A key or click that waits for the write under way.
    void hold(const QKeyEvent *event);
    void holdClick(const QPoint &pos);
    void writeFinished(const QString &message);
    void reopenCell();
    void busyChanged(bool busy);

    QPointer<DataSource> m_source;
    DBGridModel *m_model;
    CellDelegate *m_delegate;
    Look m_look;
    QList<std::function<void()>> m_waiting;
    bool m_deferred = false; // the key or click being handled waits for a write
    // The current column, kept while the view has no current cell (its row went).
    int m_column = 0;
    // The typing of an editor whose row was replaced, for the editor on the row that replaced it.
    struct Typing {
        bool pending = false;
        QString text;
        int cursor = 0;
    };
    Typing m_typing;
};
