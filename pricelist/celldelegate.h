#pragma once

#include <QCache>
#include <QFont>
#include <QPointer>
#include <QStaticText>
#include <QStyledItemDelegate>

class DBGrid;
class QLineEdit;

// A cell: its text centred in the grid's cell font and colours, the current cell in the
// highlight colours while the grid has the focus; and its editor, a line edit in the same font
// and colours. Cells are drawn by hand: the grid selects nothing, so the style's selection
// cannot show the current cell, and the style sets its item text a pixel higher.
class CellDelegate : public QStyledItemDelegate
{
public:
    explicit CellDelegate(DBGrid *grid);
    // The editor last made; it is open while it is visible.
    QLineEdit *editor() const { return m_editor; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void drawCentred(QPainter *painter, const QRect &box, const QString &text) const;

    DBGrid *m_grid;
    mutable QPointer<QLineEdit> m_editor;
    // The cells' texts laid out once in the cell font, with their widths: a paint of the grid
    // draws them without shaping them again. Bounded by the characters held.
    struct LaidOut {
        QStaticText text;
        qreal width;
    };
    mutable QCache<QString, LaidOut> m_laidOut;
    mutable QFont m_laidOutFont;
};
