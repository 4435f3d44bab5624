#include "accessibility.h"

#include "category.h"
#include "datasource.h"
#include "dbgrid.h"
#include "dbgridmodel.h"
#include "detailscreen.h"
#include "screens.h"
#include "serviceaccess.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

#include <climits>
#include <cstdlib>

namespace {

// What the controls that show no text of their own show; a chooser's picture, the
// category's heading (the category table).
struct Described {
    const char *screen;
    const char *control;
    const char *name;
    const char *description;
};

const Described described[] = {
    {"Form1", "img1", "Лаванда", ""},
    {"Form1", "Image2", "Музыка", "Остановить музыку"},
    {"Form10", "img1", "Чек", ""},
    {"Form10", "Image1", "Меню", "Вернуться в главное меню"},
    {"Form11", "img1", "Прайс", ""},
    {"Form11", "btn1", "<<<<<", "Вернуться в главное меню"},
    {"Form11", "dbgrd1", "Прайс-лист", "Услуги салона и их цены"},
    {"Form12", "img1", "Лаванда", ""},
    {"Form12", "mmo1", "Чек", ""},
    {"Form12", "btn1", "Печать", "Распечатать чек"},
    {"Form12", "btn2", "Меню", "Вернуться в главное меню"},
};

// The text label an entry field belongs to: the nearest one on its left on the same line,
// else the nearest one above it.
QLabel *labelOf(const QWidget *field)
{
    const QRect f = field->geometry();
    QLabel *best = nullptr;
    int bestDistance = INT_MAX;
    const QList<QLabel *> labels = field->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    for (QLabel *label : labels) {
        if (spokenText(label->text()).isEmpty())
            continue;
        const QRect l = label->geometry();
        const bool sameLine = l.top() <= f.bottom() && l.bottom() >= f.top();
        int distance = INT_MAX;
        if (sameLine && l.right() < f.left())
            distance = f.left() - l.right();
        else if (l.bottom() < f.top() && l.left() <= f.right() && l.right() >= f.left())
            distance = 10000 + f.top() - l.bottom(); // a label above only when none is beside
        if (distance < bestDistance) {
            bestDistance = distance;
            best = label;
        }
    }
    return best;
}

void nameFieldsByLabels(Form *screen)
{
    const QList<QLineEdit *> fields = screen->findChildren<QLineEdit *>();
    for (QLineEdit *field : fields) {
        if (!field->accessibleName().isEmpty() || !field->parentWidget())
            continue;
        // The line edit inside a grid's cell editor has no label; it is named by its cell.
        if (qobject_cast<QAbstractItemView *>(field->parentWidget()->parentWidget()))
            continue;
        if (QLabel *label = labelOf(field))
            field->setAccessibleName(spokenText(label->text()));
    }
}

// A back button shows only arrows ("<<"): it reads as them, and its description says where
// it goes.
void describeBackButtons(Form *screen)
{
    const QList<QAbstractButton *> buttons = screen->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        const QString caption = button->text().trimmed();
        if (!caption.isEmpty() && caption.count(u'<') == caption.size() && button->accessibleDescription().isEmpty())
            button->setAccessibleDescription(QStringLiteral("Назад"));
    }
}

// A grid's title row and indicator column read as what they hold; their cells read as
// their own texts.
void nameGridParts(Form *screen)
{
    const QList<QTableView *> grids = screen->findChildren<QTableView *>();
    for (QTableView *grid : grids) {
        if (grid->horizontalHeader()->accessibleName().isEmpty())
            grid->horizontalHeader()->setAccessibleName(QStringLiteral("Названия столбцов"));
        if (grid->verticalHeader()->accessibleName().isEmpty())
            grid->verticalHeader()->setAccessibleName(QStringLiteral("Указатель строки"));
        // The corner above the indicator column, a button of the toolkit's.
        const QList<QAbstractButton *> corners = grid->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
        for (QAbstractButton *corner : corners) {
            if (corner->accessibleName().isEmpty() && corner->text().isEmpty())
                corner->setAccessibleName(QStringLiteral("Указатель строки"));
        }
        // The indicator column's cells show only the current row's mark: each reads as its row
        // and that mark.
        auto *dbGrid = qobject_cast<DBGrid *>(grid);
        if (auto *model = qobject_cast<DBGridModel *>(grid->model()); dbGrid && model) {
            model->setRowHeaderNames([dbGrid = QPointer<DBGrid>(dbGrid)](int row) {
                const QString name = QStringLiteral("Строка %1").arg(row + 1);
                switch (dbGrid ? dbGrid->markOf(row) : DBGrid::Mark::None) {
                case DBGrid::Mark::Current:
                    return name + QStringLiteral(", текущая");
                case DBGrid::Mark::Editing:
                    return name + QStringLiteral(", изменяется");
                case DBGrid::Mark::Inserting:
                    return name + QStringLiteral(", новая");
                case DBGrid::Mark::None:
                    break;
                }
                return name;
            });
        }
    }
}

// The toolkit's own controls inside the screens' controls come named in English: the tab
// rows' scroll arrows and the text boxes' scroll bars read in Russian instead.
void nameToolkitParts(Form *screen)
{
    const QList<QTabBar *> tabRows = screen->findChildren<QTabBar *>();
    for (QTabBar *tabs : tabRows) {
        const QList<QToolButton *> arrows = tabs->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
        for (QToolButton *arrow : arrows) {
            if (arrow->objectName() == QLatin1String("ScrollLeftButton"))
                arrow->setAccessibleName(QStringLiteral("Прокрутить вкладки влево"));
            else if (arrow->objectName() == QLatin1String("ScrollRightButton"))
                arrow->setAccessibleName(QStringLiteral("Прокрутить вкладки вправо"));
        }
    }
    const QList<QScrollBar *> bars = screen->findChildren<QScrollBar *>();
    for (QScrollBar *bar : bars) {
        if (bar->accessibleName().isEmpty())
            bar->setAccessibleName(bar->orientation() == Qt::Vertical ? QStringLiteral("Прокрутка по вертикали")
                                                                      : QStringLiteral("Прокрутка по горизонтали"));
    }
}

} // namespace

void describeScreens()
{
    const QList<Form *> &screens = Form::screens();
    for (Form *screen : screens) {
        if (qobject_cast<DetailScreen *>(screen))
            nameServices(screen);
        nameFieldsByLabels(screen);
        describeBackButtons(screen);
        nameGridParts(screen);
        nameToolkitParts(screen);
        for (const CategoryInfo &info : categories()) {
            if (screen->objectName() != QLatin1String(info.chooser))
                continue;
            if (auto *picture = screen->findChild<QWidget *>(QStringLiteral("img1")))
                picture->setAccessibleName(QString::fromUtf8(info.heading));
        }
        for (const Described &d : described) {
            if (screen->objectName() != QLatin1String(d.screen))
                continue;
            if (auto *control = screen->findChild<QWidget *>(QLatin1String(d.control))) {
                control->setAccessibleName(QString::fromUtf8(d.name));
                if (*d.description)
                    control->setAccessibleDescription(QString::fromUtf8(d.description));
            }
        }
    }
}
