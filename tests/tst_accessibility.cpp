// What a screen reader reads: every control a person can use or read has a name, in Russian
// as the screens show it, asked through the toolkit's accessibility interfaces.
#include "testutil.h"

#include "Unit1.h"
#include "Unit10.h"
#include "Unit11.h"
#include "Unit3.h"
#include "datasource.h"
#include "dbgrid.h"
#include "pictures.h"
#include "screens.h"
#include "widgets.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

namespace {

QString nameOf(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QString descriptionOf(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Description) : QString();
}

bool isInteractive(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QTabBar *>(w) || qobject_cast<const ClickableImage *>(w);
}

// The tab pages of a screen, so that each page's controls can be looked at while on view.
QList<QWidget *> pagesOf(Form *screen)
{
    QList<QWidget *> pages;
    for (QTabWidget *tabs : screen->findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->widget(i);
    }
    return pages;
}

void showPage(QWidget *page)
{
    for (QWidget *w = page->parentWidget(); w; w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            tabs->setCurrentWidget(page);
            return;
        }
    }
}

// Where a control is, for a failure's message.
QString placeOf(QAccessibleInterface *iface)
{
    QString place;
    for (QAccessibleInterface *i = iface; i; i = i->parent()) {
        QObject *o = i->object();
        const QString step =
            o ? (o->objectName().isEmpty() ? QLatin1String(o->metaObject()->className()) : o->objectName())
              : QStringLiteral("[%1]").arg(i->role(), 0, 16);
        place = place.isEmpty() ? step : step + u'.' + place;
        if (o && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            break;
    }
    return place;
}

// Every accessible object under this one, itself first.
void walkAccessible(QAccessibleInterface *iface, QList<QAccessibleInterface *> &found)
{
    if (!iface || found.contains(iface))
        return;
    found << iface;
    for (int i = 0; i < iface->childCount(); ++i)
        walkAccessible(iface->child(i), found);
}

// Roles that only hold other objects; a screen reader names them by what they hold.
bool isContainer(QAccessible::Role role)
{
    return role == QAccessible::Client || role == QAccessible::Pane || role == QAccessible::Grouping ||
           role == QAccessible::LayeredPane || role == QAccessible::Window || role == QAccessible::PageTabList ||
           role == QAccessible::PageTab;
}

// The texts a control shows on the screen itself, which a screen reader may read as they are.
QStringList shownTexts(QObject *object)
{
    QStringList texts;
    if (auto *label = qobject_cast<QLabel *>(object))
        texts << label->text();
    if (auto *w = qobject_cast<QWidget *>(object); w && w->isWindow())
        texts << w->windowTitle();
    return texts;
}

// A screen reader speaks of its own accord when the focus moves: a focus event, or a change of
// an object's focused state.
bool isAnnounced(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::Focus || event->type() == QAccessible::ActiveDescendantChanged ||
        event->type() == QAccessible::Alert || event->type() == QAccessible::DialogStart ||
        event->type() == QAccessible::PopupMenuStart)
        return true;
    if (event->type() == QAccessible::StateChanged)
        return static_cast<QAccessibleStateChangeEvent *>(event)->changedStates().focused;
    return false;
}

// What the toolkit announced from a window that was not on view.
QStringList announcedFromHidden;

void recordAnnouncements(QAccessibleEvent *event)
{
    if (!isAnnounced(event))
        return;
    auto *w = qobject_cast<QWidget *>(event->object());
    if (!w || w->window()->isVisible())
        return;
    QString told = w->window()->objectName() + u'.' + w->objectName() + QLatin1String(" (") +
                   QLatin1String(w->metaObject()->className()) +
                   QStringLiteral(", event 0x%1").arg(event->type(), 0, 16);
    if (event->child() >= 0)
        told += QStringLiteral(", child %1").arg(event->child());
    if (QAccessibleInterface *iface = event->accessibleInterface())
        told += QLatin1String(": \"") + iface->text(QAccessible::Name) + u'"';
    announcedFromHidden << told + u')';
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyVisibleControlHasAName();
    void everyScreenAndPageReadsInRussian();
    void picturesArePressedAsButtons();
    void pressingAPictureWorksIt();
    void rowIndicatorsReadAsTheirRows();
    void hiddenScreensAnnounceNothing();
    void namesAsTheScreensShowThem_data();
    void namesAsTheScreensShowThem();
    void everyServiceReadsAsItsNameAndPrice();
    void nothingVisibleIsAdded();

private:
    std::unique_ptr<KioskRun> m_kiosk;
};

void TestAccessibility::init()
{
    m_kiosk = std::make_unique<KioskRun>();
}

void TestAccessibility::cleanup()
{
    m_kiosk.reset();
}

void TestAccessibility::everyVisibleControlHasAName()
{
    QStringList nameless;
    int looked = 0;
    for (Form *screen : Form::screens()) {
        showScreen(screen);
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QList<QWidget *> pages = pagesOf(screen);
        if (pages.isEmpty())
            pages << screen;
        for (QWidget *page : pages) {
            showPage(page);
            for (QWidget *w : screen->findChildren<QWidget *>()) {
                if (!w->isVisible() || !(isInteractive(w) || qobject_cast<Picture *>(w)))
                    continue;
                ++looked;
                const QString where = screen->objectName() + QLatin1Char('.') + w->objectName() + QLatin1String(" (") +
                                      QLatin1String(w->metaObject()->className()) + QLatin1Char(')');
                if (nameOf(w).trimmed().isEmpty() && !nameless.contains(where))
                    nameless << where;
                // The tabs of a page control read as their captions.
                if (auto *bar = qobject_cast<QTabBar *>(w)) {
                    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(bar);
                    QVERIFY(iface);
                    // The tabs come first, then the bar's scroll buttons.
                    QVERIFY(iface->childCount() >= bar->count());
                    for (int i = 0; i < bar->count(); ++i)
                        QCOMPARE(iface->child(i)->text(QAccessible::Name), bar->tabText(i));
                }
            }
        }
        hideScreen(screen);
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(QStringLiteral("controls without a name: ") + nameless.join(u", ")));
    QVERIFY2(looked > 100, qPrintable(QStringLiteral("only %1 controls looked at").arg(looked)));
}

// The whole tree a screen reader walks, on every screen and every tab page: each object on
// view that is not a mere container has a name; no name or description shows the toolkit's own
// English (a text the control itself shows may stand as it is).
void TestAccessibility::everyScreenAndPageReadsInRussian()
{
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    QStringList faults;
    int pages = 0;
    int seen = 0;
    for (Form *screen : Form::screens()) {
        showScreen(screen);
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QList<QWidget *> onView = pagesOf(screen);
        if (onView.isEmpty())
            onView << screen;
        for (QWidget *page : onView) {
            showPage(page);
            QVERIFY(page->isVisible());
            ++pages;
            QList<QAccessibleInterface *> all;
            walkAccessible(QAccessible::queryAccessibleInterface(screen), all);
            bool pageSeen = false;
            for (QAccessibleInterface *iface : all) {
                const QString name = iface->text(QAccessible::Name);
                const QString description = iface->text(QAccessible::Description);
                const QStringList shown = shownTexts(iface->object());
                if ((name.contains(latin) && !shown.contains(name)) || description.contains(latin))
                    faults << QStringLiteral("%1 reads \"%2\" (\"%3\")").arg(placeOf(iface), name, description);
                if (iface->state().invisible)
                    continue;
                auto *w = qobject_cast<QWidget *>(iface->object());
                if (w && page != screen && page->isAncestorOf(w))
                    pageSeen = true;
                ++seen;
                // An empty cell of the grid is empty; everything else says what it is.
                if (!isContainer(iface->role()) && iface->role() != QAccessible::Cell && name.trimmed().isEmpty())
                    faults << placeOf(iface) + QLatin1String(" has no name");
            }
            if (page != screen && !pageSeen)
                faults << screen->objectName() + u'.' + page->objectName() + QLatin1String(" shows nothing readable");
        }
        hideScreen(screen);
    }
    faults.removeDuplicates();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QCOMPARE(pages, 20); // eight screens without tab pages, four detail screens with three each
    QVERIFY2(seen > 400, qPrintable(QString::number(seen)));
}

// Every picture that works as a button reads as one, with the press action that buttons have.
void TestAccessibility::picturesArePressedAsButtons()
{
    int pictures = 0;
    for (Form *screen : Form::screens()) {
        for (ClickableImage *picture : screen->findChildren<ClickableImage *>()) {
            const QString where = screen->objectName() + u'.' + picture->objectName();
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(picture);
            QVERIFY2(iface, qPrintable(where));
            QCOMPARE(iface->role(), QAccessible::Button);
            QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(where));
            QAccessibleActionInterface *actions = iface->actionInterface();
            QVERIFY2(actions, qPrintable(where));
            QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
            showScreen(screen);
            QVERIFY(QTest::qWaitForWindowExposed(screen));
            QSignalSpy clicks(picture, &ClickableImage::clicked);
            actions->doAction(QAccessibleActionInterface::pressAction());
            // The click follows the reader's request, once it has been answered.
            QCOMPARE(clicks.size(), 0);
            QTRY_COMPARE(clicks.size(), 1);
            hideScreen(screen);
            ++pictures;
        }
    }
    QCOMPARE(pictures, 2);
}

// The bill's picture "Меню", pressed by a screen reader, returns to the main menu; behind an
// open box, as a mouse click, it does nothing.
void TestAccessibility::pressingAPictureWorksIt()
{
    showScreen(Form10);
    QVERIFY(QTest::qWaitForWindowExposed(Form10));
    hideScreen(Form1);
    auto *picture = control<ClickableImage>(Form10, "Image1");
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(picture);
    QVERIFY(iface && iface->actionInterface());

    QSignalSpy clicks(picture, &ClickableImage::clicked);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), QStringLiteral("Открыто"), QMessageBox::Ok,
                    Form10);
    box.open();
    QTRY_COMPARE(QApplication::activeModalWidget(), &box);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A click would come from a zero timer, before this one's.
    bool later = false;
    QTimer::singleShot(0, this, [&later] { later = true; });
    QTRY_VERIFY(later);
    QCOMPARE(clicks.size(), 0);
    box.accept();
    QTRY_VERIFY(!QApplication::activeModalWidget());

    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(Form1->isVisible());
    QVERIFY(!Form10->isVisible());
    QCOMPARE(clicks.size(), 1);
}

// The price list's indicator column shows only the current row's mark; each of its cells reads
// as its row, the current one with its mark.
void TestAccessibility::rowIndicatorsReadAsTheirRows()
{
    DBGrid *grid = control<DBGrid>(Form11, "dbgrd1");
    showScreen(Form11);
    QVERIFY(QTest::qWaitForWindowExposed(Form11));
    QTRY_VERIFY(grid->hasFocus());
    const auto indicators = [grid] {
        QStringList names;
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
        for (int i = 0; table && i < table->childCount(); ++i) {
            if (table->child(i)->role() == QAccessible::RowHeader)
                names << table->child(i)->text(QAccessible::Name);
        }
        return names;
    };
    QStringList names = indicators();
    QCOMPARE(names.size(), grid->model()->rowCount());
    QCOMPARE(names.size(), 39);
    QCOMPARE(names.first(), QStringLiteral("Строка 1, текущая"));
    QCOMPARE(names.at(1), QStringLiteral("Строка 2"));
    QCOMPARE(names.last(), QStringLiteral("Строка 39"));

    QTest::keyClick(grid, Qt::Key_Down);
    QTRY_COMPARE(grid->currentRowIndex(), 1);
    names = indicators();
    QCOMPARE(names.first(), QStringLiteral("Строка 1"));
    QCOMPARE(names.at(1), QStringLiteral("Строка 2, текущая"));

    // Typing into the price puts the row into editing.
    while (grid->selectedColumn() < grid->columnCount() - 1)
        QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_7);
    QTRY_VERIFY(grid->isEditing());
    QCOMPARE(indicators().at(1), QStringLiteral("Строка 2, изменяется"));
    QTest::keyClick(grid->cellEditor(), Qt::Key_Escape);
    QTest::keyClick(grid, Qt::Key_Escape);
    QTRY_COMPARE(indicators().at(1), QStringLiteral("Строка 2, текущая"));
}

// A screen reader announces the focus wherever it goes. While the program starts and while
// a person goes from screen to screen, only a window on view may move it: nothing of a
// hidden screen is read out (the price list's first row once was, over the main menu).
void TestAccessibility::hiddenScreensAnnounceNothing()
{
    m_kiosk.reset();
    // The toolkit tells accessibility events only while a screen reader's bus is there.
    QTRY_VERIFY2(QAccessible::isActive(), "no accessibility bus: run the test under tests/accessibility-bus.sh");
    announcedFromHidden.clear();
    QAccessible::installUpdateHandler(recordAnnouncements);
    struct Restore {
        ~Restore() { QAccessible::installUpdateHandler(nullptr); }
    } restore;
    m_kiosk = std::make_unique<KioskRun>();
    QTRY_VERIFY(Form1->isActiveWindow());
    // Every screen in turn, as its buttons show it: the next one on view, then the last hidden.
    for (Form *screen : Form::screens()) {
        if (screen == Form1)
            continue;
        showScreen(screen);
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QTRY_VERIFY(screen->isActiveWindow());
        hideScreen(Form1);
        showScreen(Form1);
        hideScreen(screen);
        QTRY_VERIFY(Form1->isActiveWindow());
    }
    QVERIFY2(announcedFromHidden.isEmpty(), qPrintable(announcedFromHidden.join(u'\n')));
}

void TestAccessibility::namesAsTheScreensShowThem_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("hairstyle option, two-line name") << "Form3"
                                                     << "rb9"
                                                     << "Укладка длинных волос, 1000 тг"
                                                     << "25 минут";
    QTest::newRow("its picture") << "Form3"
                                 << "img1"
                                 << "Укладка длинных волос"
                                 << "";
    QTest::newRow("manicure option, name with a line break") << "Form5"
                                                             << "rb5"
                                                             << "Каменный, 2100 тг"
                                                             << "25 минут";
    QTest::newRow("massage option") << "Form7"
                                    << "rb1"
                                    << "Шоколад, 2500 тг"
                                    << "1 час";
    QTest::newRow("cosmetology option, labels below the picture") << "Form9"
                                                                  << "rb4"
                                                                  << "Татуаж губ, 7000 тг"
                                                                  << "1 неделя";
    QTest::newRow("cosmetology picture") << "Form9"
                                         << "img4"
                                         << "Татуаж губ"
                                         << "";
    QTest::newRow("speed button") << "Form1"
                                  << "btn3"
                                  << "Прически"
                                  << "";
    QTest::newRow("music picture") << "Form1"
                                   << "Image2"
                                   << "Музыка"
                                   << "Остановить музыку";
    QTest::newRow("chooser option") << "Form2"
                                    << "rb1"
                                    << "Вечерние"
                                    << "";
    QTest::newRow("back button") << "Form3"
                                 << "btn1"
                                 << "<<"
                                 << "Назад";
    QTest::newRow("bill field") << "Form10"
                                << "edt1"
                                << "Прическа"
                                << "";
    QTest::newRow("bill total") << "Form10"
                                << "edt5"
                                << "Итого"
                                << "";
    QTest::newRow("bill print button") << "Form10"
                                       << "btn3"
                                       << "Печать"
                                       << "";
    QTest::newRow("receipt text") << "Form12"
                                  << "mmo1"
                                  << "Чек"
                                  << "";
    QTest::newRow("receipt back button") << "Form12"
                                         << "btn2"
                                         << "Меню"
                                         << "Вернуться в главное меню";
    QTest::newRow("price list grid") << "Form11"
                                     << "dbgrd1"
                                     << "Прайс-лист"
                                     << "Услуги салона и их цены";
}

void TestAccessibility::namesAsTheScreensShowThem()
{
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QWidget *w = ::control<QWidget>(screenNamed(screen), qPrintable(control));
    QCOMPARE(nameOf(w), name);
    QCOMPARE(descriptionOf(w), description);
}

// Every price option of the four detail screens reads as "<its service>, <its caption> тг",
// each service of a tab page has a name of its own, and each picture on the page reads as
// exactly one of them.
void TestAccessibility::everyServiceReadsAsItsNameAndPrice()
{
    static const QRegularExpression pattern(QStringLiteral("^(\\S.*\\S), ([0-9]+) тг$"));
    int options = 0;
    for (const char *screenName : {"Form3", "Form5", "Form7", "Form9"}) {
        Form *screen = screenNamed(QLatin1String(screenName));
        QVERIFY(screen);
        for (QWidget *page : pagesOf(screen)) {
            QStringList services;
            for (QRadioButton *option : page->findChildren<QRadioButton *>()) {
                const QRegularExpressionMatch m = pattern.match(nameOf(option));
                QVERIFY2(m.hasMatch(),
                         qPrintable(QStringLiteral("%1.%2 reads \"%3\"")
                                        .arg(QLatin1String(screenName), option->objectName(), nameOf(option))));
                QCOMPARE(m.captured(2), option->text());
                QVERIFY2(!descriptionOf(option).isEmpty(), qPrintable(option->objectName()));
                services << m.captured(1);
                ++options;
            }
            QStringList pictured;
            for (Picture *picture : page->findChildren<Picture *>())
                pictured << nameOf(picture);
            std::sort(services.begin(), services.end());
            std::sort(pictured.begin(), pictured.end());
            QCOMPARE(pictured, services);
            QCOMPARE(QSet<QString>(services.begin(), services.end()).size(), services.size());
        }
    }
    // Every price option that the detail screens' definitions hold.
    const QStringList details{QStringLiteral("Form3"), QStringLiteral("Form5"), QStringLiteral("Form7"),
                              QStringLiteral("Form9")};
    int defined = 0;
    for (const QString &control : controlsOfDefinitions({QStringLiteral("RadioOption")}))
        defined += details.contains(control.section(u'/', 0, 0)) ? 1 : 0;
    QVERIFY(defined > 0);
    QCOMPARE(options, defined);
}

// The names are for screen readers only: no tool tip, status tip or "What's this" text, which
// a person would see, comes with them.
void TestAccessibility::nothingVisibleIsAdded()
{
    for (Form *screen : Form::screens()) {
        QList<QWidget *> widgets = screen->findChildren<QWidget *>();
        widgets << screen;
        for (QWidget *w : widgets) {
            QVERIFY2(w->toolTip().isEmpty(), qPrintable(screen->objectName() + u'.' + w->objectName()));
            QVERIFY2(w->statusTip().isEmpty(), qPrintable(screen->objectName() + u'.' + w->objectName()));
            QVERIFY2(w->whatsThis().isEmpty(), qPrintable(screen->objectName() + u'.' + w->objectName()));
        }
    }
    showScreen(Form3);
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    QVERIFY(!QImage(saveScreenshot(Form3, QStringLiteral("accessibility_form3"))).isNull());
}

KIOSK_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
