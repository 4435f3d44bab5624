#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class Form;
class QTabWidget;
class QWidget;

// Where a window of the given outer size goes at its first showing.
QPoint firstShowPosition(const QSize &outer, const QRect &desktop);

// Where a screen of this size goes in full-screen mode (backdrop.h): at the centre of the
// display, which holds it without a frame; with several monitors, the primary one, so that no
// screen lies across two.
QPoint fullScreenPlace(const QSize &size);

// The screen operations every handler uses.
void showScreen(Form *screen);
void hideScreen(Form *screen);
void closeScreen(Form *screen);
void setTabPage(QTabWidget *pageControl, QWidget *page);
