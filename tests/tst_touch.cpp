// A touch screen: a tap works every kind of control as a mouse click does. The toolkit
// turns a touch that no widget takes into mouse events; nothing of the program may take
// touches for itself or filter them out.
#include "testutil.h"

#include "Unit1.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit3.h"
#include "datasource.h"
#include "dbgrid.h"
#include "screens.h"
#include "table.h"
#include "widgets.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QPointingDevice>
#include <QTabBar>
#include <QTabWidget>

#include <memory>

namespace {

// Brings the tab page holding the control to the front, if it lies on one.
void showPageOf(QWidget *control)
{
    const QList<QTabWidget *> pageControls = control->window()->findChildren<QTabWidget *>();
    for (QWidget *a = control; a; a = a->parentWidget()) {
        for (QTabWidget *tabs : pageControls) {
            if (tabs->indexOf(a) >= 0)
                tabs->setCurrentWidget(a);
        }
    }
}

// Keeps a screen from closing, so that a tap on "Выход" can be counted without ending the run.
class CloseRefuser : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

class TestTouch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void nothingTakesTouchesForItself();
    void tapWorksAControl_data();
    void tapWorksAControl();
    void tapTurnsATabPage_data();
    void tapTurnsATabPage();
    void tapPicksAGridCell();
    void tapFocusesAField_data();
    void tapFocusesAField();

private:
    void tap(QWidget *control, QPoint at);
    // The toolkit hands the test the device it makes; the test gives it back.
    std::unique_ptr<QPointingDevice> m_touchScreen;
    std::unique_ptr<WorkDir> m_dir;
};

void TestTouch::initTestCase()
{
    m_touchScreen.reset(QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen));
    QVERIFY(m_touchScreen);
    QVERIFY(QCoreApplication::testAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents));
}

void TestTouch::cleanupTestCase()
{
    m_touchScreen.reset();
}

void TestTouch::init()
{
    m_dir = std::make_unique<WorkDir>();
    startKiosk();
}

void TestTouch::cleanup()
{
    stopKiosk();
    m_dir.reset();
}

// One finger down and up at a point of the control, through the window system as a touch
// screen delivers it.
void TestTouch::tap(QWidget *control, QPoint at)
{
    QWidget *window = control->window();
    const QPoint point = control->mapTo(window, at);
    QTest::touchEvent(window, m_touchScreen.get()).press(0, point, window);
    QTest::touchEvent(window, m_touchScreen.get()).release(0, point, window);
    QApplication::processEvents();
}

// A widget that asks for touch events and takes them gets no mouse events for them; no
// control of the kiosk handles touches, so none asks for them. Only the toolkit's scrolling
// views (the grid, the receipt's text box) ask, on their viewport, and pass a tap on as a
// click (tapPicksAGridCell, tapFocusesAField).
void TestTouch::nothingTakesTouchesForItself()
{
    QCOMPARE(Form::screens().size(), 12);
    int looked = 0;
    for (Form *screen : Form::screens()) {
        QList<QWidget *> widgets = screen->findChildren<QWidget *>();
        widgets << screen;
        for (QWidget *w : widgets) {
            ++looked;
            auto *view = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
            if (view && view->viewport() == w)
                continue;
            QVERIFY2(!w->testAttribute(Qt::WA_AcceptTouchEvents),
                     qPrintable(screen->objectName() + u'.' + w->objectName() + u' ' +
                                QLatin1String(w->metaObject()->className())));
        }
    }
    QVERIFY(looked > 200);
}

void TestTouch::tapWorksAControl_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shows"); // the screen the tap brings up, if any
    QTest::newRow("main menu speed button") << "Form1"
                                            << "btn3"
                                            << "Form2";
    QTest::newRow("main menu bill") << "Form1"
                                    << "btn7"
                                    << "Form10";
    QTest::newRow("main menu price list") << "Form1"
                                          << "btn1"
                                          << "Form11";
    QTest::newRow("main menu exit") << "Form1"
                                    << "btn2"
                                    << "";
    QTest::newRow("main menu music picture") << "Form1"
                                             << "Image2"
                                             << "";
    QTest::newRow("chooser option") << "Form2"
                                    << "rb1"
                                    << "Form3";
    QTest::newRow("chooser option, manicure") << "Form4"
                                              << "rb3"
                                              << "Form5";
    QTest::newRow("chooser push button") << "Form8"
                                         << "btn1"
                                         << "Form1";
    QTest::newRow("hairstyle price option") << "Form3"
                                            << "rb9"
                                            << "";
    QTest::newRow("manicure price option") << "Form5"
                                           << "rb2"
                                           << "";
    QTest::newRow("massage price option") << "Form7"
                                          << "rb6"
                                          << "";
    QTest::newRow("cosmetology price option") << "Form9"
                                              << "rb8"
                                              << "";
    QTest::newRow("detail back button") << "Form3"
                                        << "btn2"
                                        << "Form2";
    QTest::newRow("bill push button") << "Form10"
                                      << "btn2"
                                      << "";
    QTest::newRow("bill speed button") << "Form10"
                                       << "btn3"
                                       << "Form12";
    QTest::newRow("bill picture") << "Form10"
                                  << "Image1"
                                  << "Form1";
    QTest::newRow("price list speed button") << "Form11"
                                             << "btn1"
                                             << "Form1";
    QTest::newRow("receipt print button") << "Form12"
                                          << "btn1"
                                          << "";
    QTest::newRow("receipt back button") << "Form12"
                                         << "btn2"
                                         << "Form1";
}

void TestTouch::tapWorksAControl()
{
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(QString, shows);
    Form *form = screenNamed(screen);
    QWidget *w = ::control<QWidget>(form, qPrintable(control));
    showScreen(form);
    showPageOf(w);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTRY_VERIFY(w->isVisible());

    CloseRefuser refuser;
    form->installEventFilter(&refuser);
    DialogAnswerer answerer; // the print button's question: "No"
    answerer.pressButton(QStringLiteral("&No"));

    QSignalSpy clicks(w, qobject_cast<ClickableImage *>(w) ? SIGNAL(clicked()) : SIGNAL(clicked(bool)));
    QVERIFY(clicks.isValid());
    auto *button = qobject_cast<QAbstractButton *>(w);
    const bool checkable = button && button->isCheckable();
    tap(w, w->rect().center());
    QTRY_COMPARE(clicks.count(), 1);
    if (checkable)
        QVERIFY(button->isChecked());
    if (!shows.isEmpty()) {
        Form *target = screenNamed(shows);
        QVERIFY(target);
        QTRY_VERIFY(target->isVisible());
    }
    if (control == QLatin1String("btn1") && screen == QLatin1String("Form12"))
        QTRY_COMPARE(answerer.seen().size(), 1);
}

void TestTouch::tapTurnsATabPage_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("page");
    QTest::newRow("hairstyles, second tab") << "Form3" << 1;
    QTest::newRow("manicure, third tab") << "Form5" << 2;
    QTest::newRow("massage, first tab") << "Form7" << 0;
    QTest::newRow("cosmetology, second tab") << "Form9" << 1;
}

void TestTouch::tapTurnsATabPage()
{
    QFETCH(QString, screen);
    QFETCH(int, page);
    Form *form = screenNamed(screen);
    QVERIFY(form);
    auto *tabs = form->findChild<QTabWidget *>(QStringLiteral("pgc1"));
    QVERIFY(tabs);
    tabs->setCurrentIndex((page + 1) % tabs->count());
    showScreen(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTabBar *bar = tabs->tabBar();
    tap(bar, bar->tabRect(page).center());
    QTRY_COMPARE(tabs->currentIndex(), page);
}

void TestTouch::tapPicksAGridCell()
{
    auto *grid = Form11->findChild<DBGrid *>(QStringLiteral("dbgrd1"));
    QVERIFY(grid);
    showScreen(Form11);
    QVERIFY(QTest::qWaitForWindowExposed(Form11));
    QVERIFY(grid->model()->rowCount() > 3);
    QCOMPARE(grid->currentRowIndex(), 0);
    const QModelIndex cell = grid->model()->index(3, 2);
    tap(grid->viewport(), grid->visualRect(cell).center());
    QTRY_COMPARE(grid->currentRowIndex(), 3);
    QCOMPARE(grid->selectedColumn(), 2);
    // A second tap on the current cell opens its editor, as a second click does.
    tap(grid->viewport(), grid->visualRect(cell).center());
    QTRY_VERIFY(grid->isEditing());
}

void TestTouch::tapFocusesAField_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::newRow("bill field") << "Form10"
                                << "edt3";
    QTest::newRow("receipt text box") << "Form12"
                                      << "mmo1";
}

void TestTouch::tapFocusesAField()
{
    QFETCH(QString, screen);
    QFETCH(QString, control);
    Form *form = screenNamed(screen);
    QWidget *w = ::control<QWidget>(form, qPrintable(control));
    showScreen(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTRY_VERIFY(form->isActiveWindow());
    form->setFocus();
    QVERIFY(!w->hasFocus());
    QWidget *target = w;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
        target = area->viewport();
    tap(target, target->rect().center());
    QTRY_VERIFY(w->hasFocus());
}

KIOSK_TEST_MAIN(TestTouch)
#include "tst_touch.moc"
