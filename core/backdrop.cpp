#include "backdrop.h"

#include "kiosksettings.h"
#include "log.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

class Backdrop : public QRasterWindow
{
public:
    Backdrop()
    {
        setObjectName(QStringLiteral("Backdrop"));
        // The kiosk is worked with the mouse on its screens; the backdrop takes no focus.
        setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        // A desktop window: the window manager keeps it beneath every other window and
        // never raises it, also when it is clicked (a full-screen window would be raised over
        // the screens), and it has no frame and no taskbar entry. Qt's X11 platform names the
        // window's type from this property when it makes the window.
        constexpr int desktopWindowType = 0x000002;
        setProperty("_q_xcb_wm_window_type", desktopWindowType);
        setGeometry(QGuiApplication::primaryScreen()->virtualGeometry());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(0, 0), size()), salonColour());
    }
};

// The X server fills the backdrop with the salon's colour itself, from its first showing on:
// a window that Qt makes keeps whatever lay beneath it until the program has painted it,
// and beneath it lies the desktop.
void fillByServer(QWindow *window, const QColor &colour)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->winId());
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
    // A pixel is its red, green and blue bytes only in a window of true colour.
    const bool trueColour = geometry && geometry->depth >= 24;
    std::free(geometry);
    if (!trueColour)
        return;
    const uint32_t pixel = colour.rgb() & 0xFFFFFF;
    xcb_change_window_attributes(connection, id, XCB_CW_BACK_PIXEL, &pixel);
}

bool fullScreen = false;
std::unique_ptr<Backdrop> backdrop;

} // namespace

void beginKioskDisplay(const QString &settingsFile)
{
    const KioskSettings settings = readKioskSettings(settingsFile);
    for (const QString &problem : settings.problems)
        logEvent("settings", problem);
    fullScreen = settings.fullScreen;
    backdrop.reset();
    if (!fullScreen)
        return;
    backdrop = std::make_unique<Backdrop>();
    backdrop->create();
    fillByServer(backdrop.get(), salonColour());
    backdrop->show();
}

void endKioskDisplay()
{
    backdrop.reset();
    fullScreen = false;
}

bool fullScreenMode()
{
    return fullScreen;
}

QWindow *backdropWindow()
{
    return backdrop.get();
}

QColor salonColour()
{
    return QColor(39, 0, 79);
}
