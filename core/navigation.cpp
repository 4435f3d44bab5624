#include "navigation.h"

#include "form.h"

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

void showScreen(Form *screen)
{
    // The main screen is already on view from its opening animation; its first showing
    // still places it.
    if (!screen->shownBefore()) {
        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        screen->move(firstShowPosition(screen->outerSize(), desktop));
    }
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
