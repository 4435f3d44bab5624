// Full-screen mode ("[kiosk] fullscreen = true" in kiosk.ini) under a window manager
// (openbox) on a 1920 × 1080 display whose root window is painted a colour nothing of the
// kiosk has: what is on view is read back from the X server, the whole display at once, and
// none of that colour may be seen on the main menu, just after a click to another screen,
// on the chooser, nor while an error box is open. Without the setting the windows stand on
// the desktop as ever, and the same look finds its colour around them.
#include "testutil.h"

#include "backdrop.h"
#include "form.h"
#include "navigation.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow()
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root;
}

xcb_atom_t atom(const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection(), xcb_intern_atom(connection(), 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The desktop's colour in this test: a green found in none of the kiosk's pictures.
const QRgb kDesktop = qRgb(0x13, 0xE7, 0x4B);

// Whether a window manager runs: the check window named on the root names itself too.
bool windowManagerRuns()
{
    const xcb_atom_t check = atom("_NET_SUPPORTING_WM_CHECK");
    const auto checkWindow = [check](xcb_window_t window) -> xcb_window_t {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection(), xcb_get_property(connection(), 0, window, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
        xcb_window_t found = XCB_WINDOW_NONE;
        if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply.get()) == 4)
            std::memcpy(&found, xcb_get_property_value(reply.get()), 4);
        return found;
    };
    const xcb_window_t manager = checkWindow(rootWindow());
    return manager != XCB_WINDOW_NONE && checkWindow(manager) == manager;
}

// What the display shows, as the X server has it: the root window's picture, with every
// window on view in it.
QImage display()
{
    const QRect all = QGuiApplication::primaryScreen()->virtualGeometry();
    const Reply<xcb_get_image_reply_t> reply(
        xcb_get_image_reply(connection(),
                            xcb_get_image(connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, rootWindow(), 0, 0,
                                          uint16_t(all.width()), uint16_t(all.height()), ~0u),
                            nullptr));
    if (!reply || reply->depth != 24 || xcb_get_image_data_length(reply.get()) != all.width() * all.height() * 4)
        return QImage();
    return QImage(xcb_get_image_data(reply.get()), all.width(), all.height(), QImage::Format_RGB32).copy();
}

// How many pixels of the picture have this colour; -1 for no picture.
qsizetype pixelsOf(const QImage &image, QRgb colour, const QRect &area = QRect())
{
    if (image.isNull())
        return -1;
    const QRect rect = area.isNull() ? image.rect() : area & image.rect();
    qsizetype count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return count;
}

// Whether the window is on view as a person sees it: the display shows, where the window
// lies, what the window draws (nearly all of its pixels; the X server keeps what a window
// that went left on the display until the window beneath draws itself anew).
bool drawnOnDisplay(QWidget *window)
{
    if (!window->isVisible())
        return false;
    const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = display().copy(window->geometry());
    if (drawn.isNull() || shown.size() != drawn.size())
        return false;
    qsizetype same = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            same += (a[x] & 0xFFFFFF) == (b[x] & 0xFFFFFF);
    }
    return same * 100 >= qsizetype(drawn.width()) * drawn.height() * 98;
}

QString saveDisplay(const QString &name)
{
    QDir().mkpath(QStringLiteral(KIOSK_SCREENSHOT_DIR));
    const QString path = QStringLiteral(KIOSK_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    return display().save(path) ? path : QString();
}

} // namespace

class TestFullScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void desktopNeverOnView_data();
    void desktopNeverOnView();
    void screensFramelessAtTheCentre();
    void backdropStaysBeneath();
    void desktopHiddenFromTheFirstShowing();
};

void TestFullScreen::initTestCase()
{
    QVERIFY(connection());
    QTRY_VERIFY_WITH_TIMEOUT(windowManagerRuns(), 20000);
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1920, 1080));
    // The desktop gets its colour, as xsetroot -solid paints it.
    const uint32_t pixel = kDesktop & 0xFFFFFF;
    xcb_change_window_attributes(connection(), rootWindow(), XCB_CW_BACK_PIXEL, &pixel);
    xcb_clear_area(connection(), 0, rootWindow(), 0, 0, 0, 0);
    xcb_flush(connection());
    QTRY_COMPARE(pixelsOf(display(), kDesktop), qsizetype(1920) * 1080);
}

void TestFullScreen::cleanup()
{
    stopKiosk();
    QVERIFY(!backdropWindow());
}

void TestFullScreen::desktopNeverOnView_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("fullScreen");
    QTest::newRow("windows on the desktop") << QByteArray() << false;
    QTest::newRow("switched off") << QByteArray("[kiosk]\nfullscreen = false\n") << false;
    QTest::newRow("full screen") << QByteArray("[database]\nengine = sqlite\n\n[kiosk]\nfullscreen = true\n") << true;
}

void TestFullScreen::desktopNeverOnView()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, fullScreen);
    WorkDir dir;
    if (!settings.isEmpty())
        dir.write(QStringLiteral("kiosk.ini"), settings);
    DialogAnswerer answerer;
    startKiosk();
    Form *const Form1 = screenNo(1), *const Form2 = screenNo(2), *const Form10 = screenNo(10);
    QVERIFY(Form1 && Form2 && Form10);
    QCOMPARE(fullScreenMode(), fullScreen);
    QCOMPARE(backdropWindow() != nullptr, fullScreen);
    const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    // Where the desktop shows, as many pixels as the windows leave of it; none in full screen.
    const auto desktopOnView = [](const QImage &image) { return pixelsOf(image, kDesktop) != 0; };

    QTRY_VERIFY(drawnOnDisplay(Form1));
    QImage seen = display();
    QVERIFY(!seen.isNull());
    QCOMPARE(desktopOnView(seen), !fullScreen);
    if (fullScreen)
        qInfo("the main menu in full screen: %s", qPrintable(saveDisplay(QStringLiteral("fullscreen-main-menu"))));

    // "Прически": the chooser is shown, the main menu hidden; the display as it is the moment
    // after, before the window manager has put the chooser on view, and once it has.
    QTest::mouseClick(control<QAbstractButton>(Form1, "btn3"), Qt::LeftButton);
    QCOMPARE(desktopOnView(display()), !fullScreen);
    QTRY_VERIFY(drawnOnDisplay(Form2));
    QVERIFY(!Form1->isVisible());
    seen = display();
    QCOMPARE(desktopOnView(seen), !fullScreen);
    if (fullScreen)
        qInfo("the hairstyle chooser in full screen: %s",
              qPrintable(saveDisplay(QStringLiteral("fullscreen-chooser"))));

    // Back to the menu, on to the bill, and "Считать" over a field that is no number: the
    // error box is open over the bill.
    QTest::mouseClick(control<QPushButton>(Form2, "btn1"), Qt::LeftButton);
    QCOMPARE(desktopOnView(display()), !fullScreen);
    QTRY_VERIFY(drawnOnDisplay(Form1));
    QTest::mouseClick(control<QAbstractButton>(Form1, "btn7"), Qt::LeftButton);
    QCOMPARE(desktopOnView(display()), !fullScreen);
    QTRY_VERIFY(drawnOnDisplay(Form10));
    control<QLineEdit>(Form10, "edt1")->setText(QStringLiteral("сто"));
    int boxOnView = -1;
    answerer.act([&](QWidget *box) {
        if (QTest::qWaitForWindowExposed(box) && QTest::qWaitFor([box] { return drawnOnDisplay(box); }, 5000)) {
            const QImage withBox = display();
            boxOnView = desktopOnView(withBox) ? 1 : 0;
            if (fullScreen)
                qInfo("an error box in full screen: %s",
                      qPrintable(saveDisplay(QStringLiteral("fullscreen-error-box"))));
        }
        qobject_cast<QMessageBox *>(box)->buttons().first()->click();
    });
    QTest::mouseClick(control<QPushButton>(Form10, "btn2"), Qt::LeftButton);
    QCOMPARE(answerer.seen().size(), 1);
    QVERIFY2(boxOnView >= 0, "the error box did not come on view");
    QCOMPARE(boxOnView == 1, !fullScreen);
    QCOMPARE(desktopOnView(display()), !fullScreen);
}

// Every screen in full screen: a window of its own without a frame, at the centre of the
// display, over the backdrop that covers all of it.
void TestFullScreen::screensFramelessAtTheCentre()
{
    WorkDir dir;
    dir.write(QStringLiteral("kiosk.ini"), "[kiosk]\nfullscreen = true\n");
    startKiosk();
    Form *const Form1 = screenNo(1);
    QVERIFY(backdropWindow());
    QCOMPARE(backdropWindow()->geometry(), QRect(0, 0, 1920, 1080));
    const QRect display(0, 0, 1920, 1080);
    QStringList wrong;
    for (Form *screen : Form::screens()) {
        showScreen(screen);
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        const QString name = screen->objectName();
        if (!screen->windowFlags().testFlag(Qt::FramelessWindowHint) || !screen->isWindow())
            wrong << name + QStringLiteral(": not a top-level window without a frame");
        const auto placed = [&] {
            return screen->frameGeometry() == screen->geometry() &&
                   screen->pos() == firstShowPosition(screen->size(), display);
        };
        if (!QTest::qWaitFor(placed, 5000))
            wrong << QStringLiteral("%1: frame %2,%3 %4×%5, window at %6,%7")
                         .arg(name)
                         .arg(screen->frameGeometry().x())
                         .arg(screen->frameGeometry().y())
                         .arg(screen->frameGeometry().width())
                         .arg(screen->frameGeometry().height())
                         .arg(screen->x())
                         .arg(screen->y());
        if (screen->outerSize() != screen->size())
            wrong << name + QStringLiteral(": outer size taken with a frame");
        if (screen != Form1)
            hideScreen(screen);
    }
    QCOMPARE(Form::screens().size(), 12);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

// The window manager keeps the backdrop beneath the screens, also when it is asked to raise
// it (as a click on it does).
void TestFullScreen::backdropStaysBeneath()
{
    WorkDir dir;
    dir.write(QStringLiteral("kiosk.ini"), "[kiosk]\nfullscreen = true\n");
    startKiosk();
    Form *const Form1 = screenNo(1);
    QVERIFY(Form1);
    QTRY_VERIFY(drawnOnDisplay(Form1));
    QWindow *backdrop = backdropWindow();
    QVERIFY(backdrop);
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection(), xcb_window_t(backdrop->winId()), XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = xcb_window_t(backdrop->winId());
    event.type = atom("_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2; // from a pager: as a person's own choice
    xcb_send_event(connection(), 0, rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection());
    // Last, a request whose answer can be seen: the window manager marks the backdrop as
    // asking for attention once it has handled it, and so the requests before it too.
    const xcb_atom_t state = atom("_NET_WM_STATE");
    const xcb_atom_t attention = atom("_NET_WM_STATE_DEMANDS_ATTENTION");
    event.type = state;
    event.data.data32[0] = 1; // add
    event.data.data32[1] = attention;
    event.data.data32[2] = 0;
    event.data.data32[3] = 2;
    xcb_send_event(connection(), 0, rootWindow(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(connection());
    const auto handled = [&] {
        const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection(), xcb_get_property(connection(), 0, event.window, state, XCB_ATOM_ATOM, 0, 32), nullptr));
        if (!reply || reply->type != XCB_ATOM_ATOM)
            return false;
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        return std::find(atoms, atoms + count, attention) != atoms + count;
    };
    QTRY_VERIFY(handled());
    QVERIFY2(drawnOnDisplay(Form1), "the backdrop came over the main menu");
    QCOMPARE(pixelsOf(display(), kDesktop), 0);
}

// The backdrop hides the desktop as soon as it is on view, before the program has drawn
// anything in it: the display is read while the program's event loop stands still.
void TestFullScreen::desktopHiddenFromTheFirstShowing()
{
    WorkDir dir;
    dir.write(QStringLiteral("kiosk.ini"), "[kiosk]\nfullscreen = true\n");
    beginKioskDisplay(QStringLiteral("kiosk.ini"));
    QWindow *backdrop = backdropWindow();
    QVERIFY(backdrop);
    const auto viewable = [backdrop] {
        const Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
            connection(), xcb_get_window_attributes(connection(), xcb_window_t(backdrop->winId())), nullptr));
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    };
    QElapsedTimer clock;
    clock.start();
    while (!viewable() && clock.elapsed() < 10000)
        QThread::msleep(2);
    QVERIFY2(viewable(), "the window manager did not put the backdrop on view");
    const QImage seen = display();
    QCOMPARE(pixelsOf(seen, kDesktop), 0);
    QCOMPARE(pixelsOf(seen, salonColour().rgb()), qsizetype(1920) * 1080);
    endKioskDisplay();
}

KIOSK_TEST_MAIN(TestFullScreen)
#include "tst_fullscreen.moc"
