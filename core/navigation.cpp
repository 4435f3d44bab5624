#include "navigation.h"

#include "backdrop.h"
#include "form.h"
#include "windowframe.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

#include <algorithm>

QPoint firstShowPosition(const QSize &outer, const QRect &desktop)
{
    const int left = std::max(0, (desktop.width() - outer.width()) / 2);
    const int top = std::max(0, (desktop.height() - outer.height()) / 2);
    return desktop.topLeft() + QPoint(left, top);
}

QPoint fullScreenPlace(const QSize &size)
{
    return firstShowPosition(size, QGuiApplication::primaryScreen()->geometry());
}

namespace {

// Every screen is centred by its outer size: by the window manager's own frame where it
// tells what that is, otherwise by the frame the screens are designed with.
void placeAtFirstShow(Form *screen)
{
    if (fullScreenMode()) {
        screen->move(fullScreenPlace(screen->size()));
        return;
    }
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const std::optional<QMargins> frame = windowManagerFrame(screen);
    const QSize outer = frame ? screen->size().grownBy(*frame) : screen->size() + Form::designFrame();
    const QPoint corner = firstShowPosition(outer, desktop);
    // With its frame known the window is placed by its client area, which the window
    // manager leaves where it is asked to be and frames around it.
    if (frame)
        screen->setGeometry(QRect(corner + QPoint(frame->left(), frame->top()), screen->size()));
    else
        screen->move(corner);
}

} // namespace

void showScreen(Form *screen)
{
    // The main screen is already on view from its opening animation; its first showing
    // still places it.
    if (!screen->shownBefore())
        placeAtFirstShow(screen);
    if (!screen->isVisible())
        screen->show();
    screen->markShown();
    screen->raise();
    screen->activateWindow();
}

void hideScreen(Form *screen)
{
    screen->hide();
}

void closeScreen(Form *screen)
{
    screen->close();
}

void setTabPage(QTabWidget *pageControl, QWidget *page)
{
    pageControl->setCurrentWidget(page);
}
