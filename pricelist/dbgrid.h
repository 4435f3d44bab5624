#pragma once

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>

class DataSource;
class DBGridModel;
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
// Qt's view carries the rows, the scrolling and the columns' moving and sizing; the grid
// itself keeps the current cell and its one long-lived cell editor, because the salon's grid
// moves, writes and drops rows on the keys and clicks above, which the view's own cursor
// and editors do not: they commit and close a cell editor when the focus leaves the screen,
// and know neither the row's two-stage Esc nor a write refused on leaving a row.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);
    ~DBGrid() override;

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
    void setLook(const Look &look);
    QFont cellFont() const { return m_look.cellFont; }
    QColor cellTextColor() const { return m_look.cellText; }
    QColor cellColor() const { return m_look.cellColor; }
    QFont titleFont() const { return m_look.titleFont; }
    QColor titleTextColor() const { return m_look.titleText; }
    QColor titleColor() const { return m_look.titleColor; }

    // The current cell: the table's current row (row 0 while the table has none) and the
    // selected column (by column number, whatever the column's place on screen).
    int currentRowIndex() const;
    int selectedColumn() const { return m_column; }
    // The cell editor, visible while a cell is being edited.
    QLineEdit *cellEditor() const { return m_editor; }
    bool isEditing() const { return m_editor->isVisible(); }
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
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // The view's own drag and release handling (selection, edit triggers) has nothing to do.
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { mousePressEvent(event); }
    void changeEvent(QEvent *event) override;
    void updateEditorGeometries() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Keys from the grid or from its cell editor; false where the editor keeps the key.
    bool handleKey(QKeyEvent *event, bool fromEditor);
    bool canEditCell() const;
    void typeCharacter(QKeyEvent *event);
    // A left click on the cells: the clicked cell becomes current, or its editor opens.
    void press(const QPoint &pos);
    bool rejectCharacter(QChar c);
    void showEditor(bool selectAll);
    void hideEditor();
    // After every move: the editor closes and the view shows the current cell.
    void settle();
    // Puts the editor's text into the row, if the user changed it.
    void commitEditor();
    void editorTextEdited();
    void escape();
    void enter();
    bool nextRow();
    void moveRowTo(int row);
    void moveColumnTo(int column);
    void tab(bool forward);
    void insertRow();
    void deleteRow();
    bool isTabStop(int column) const;
    // The column beside one on screen (step -1 or 1), or the first or last one (from -1 with
    // step 1, from the column count with step -1); -1 where there is none.
    int columnBeside(int visual, int step, bool tabStopsOnly) const;
    void syncCurrent();
    void updateSizes();

    QPointer<DataSource> m_source;
    DBGridModel *m_model;
    QLineEdit *m_editor;
    bool m_editorChanged = false;
    int m_column = 0;
    Look m_look;
    QWidget *m_corner = nullptr;
};
