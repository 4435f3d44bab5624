#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class Form;
class QTabWidget;
class QWidget;

// Where a window of the given outer size goes at its first showing.
QPoint firstShowPosition(const QSize &outer, const QRect &desktop);

// The screen operations every handler uses.
void showScreen(Form *screen);
void hideScreen(Form *screen);
void closeScreen(Form *screen);
void setTabPage(QTabWidget *pageControl, QWidget *page);
