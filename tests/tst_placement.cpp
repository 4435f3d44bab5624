// Where the screens go when they are first shown: all twelve centred on the desktop by one
// rule. Runs twice: on a bare X server, where no window manager frames the windows and the
// screens are centred by the frame they are designed with, and under a window manager
// (openbox), where they are centred by the frame it really gives them.
#include "testutil.h"

#include "form.h"
#include "navigation.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Whether a window manager runs on the display: the check window named on the root window
// names itself too.
bool windowManagerRuns()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t *c = x11->connection();
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    const auto checkWindow = [c, atom](xcb_window_t window) -> xcb_window_t {
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        xcb_window_t found = XCB_WINDOW_NONE;
        if (reply && reply->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(reply) == 4)
            std::memcpy(&found, xcb_get_property_value(reply), 4);
        std::free(reply);
        return found;
    };
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t manager = checkWindow(root);
    const bool runs = manager != XCB_WINDOW_NONE && checkWindow(manager) == manager;
    std::free(atom);
    return runs;
}

QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3×%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void everyScreenCentredByOneRule();

private:
    bool m_framed = false;
};

void TestPlacement::initTestCase()
{
    m_framed = !qEnvironmentVariableIsEmpty("KIOSK_WINDOW_MANAGER");
    if (m_framed)
        QTRY_VERIFY_WITH_TIMEOUT(windowManagerRuns(), 20000);
    else
        QVERIFY(!windowManagerRuns());
}

void TestPlacement::cleanup()
{
    stopKiosk();
}

void TestPlacement::everyScreenCentredByOneRule()
{
    WorkDir dir;
    startKiosk();
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    QStringList wrong;
    for (Form *screen : Form::screens()) {
        // The main menu is already on view, shown by start-up.
        showScreen(screen);
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        const QString name = screen->objectName();
        if (m_framed) {
            // What a person sees: the frame the window manager drew, centred on the desktop.
            const auto centred = [&] {
                const QRect outer = screen->frameGeometry();
                return outer.size() != screen->size() && outer.topLeft() == firstShowPosition(outer.size(), desktop);
            };
            if (!QTest::qWaitFor(centred, 5000))
                wrong << QStringLiteral("%1: frame at %2, client at %3")
                             .arg(name, describe(screen->frameGeometry()), describe(screen->geometry()));
            if (screen->outerSize() != screen->frameGeometry().size())
                wrong << QStringLiteral("%1: outer size taken as %2×%3")
                             .arg(name)
                             .arg(screen->outerSize().width())
                             .arg(screen->outerSize().height());
        } else {
            const QSize outer = screen->size() + Form::designFrame();
            if (screen->frameGeometry() != screen->geometry())
                wrong << QStringLiteral("%1: a frame without a window manager").arg(name);
            if (screen->pos() != firstShowPosition(outer, desktop))
                wrong << QStringLiteral("%1: at %2").arg(name, describe(screen->geometry()));
            if (screen->outerSize() != outer)
                wrong << QStringLiteral("%1: outer size taken as %2×%3")
                             .arg(name)
                             .arg(screen->outerSize().width())
                             .arg(screen->outerSize().height());
        }
    }
    QCOMPARE(Form::screens().size(), 12);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

KIOSK_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"
