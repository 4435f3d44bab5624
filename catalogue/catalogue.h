#pragma once

#include "category.h"

#include <QStringList>
#include <QtGlobal>

class QAbstractButton;
class QWidget;

// Every text label of a screen takes the size of its text, one line per line break,
// keeping its top-left corner, with room for the ink of italic letters; done when the
// screen is first shown, before its first paint.
void sizeLabelsToText(QWidget *screen);

// The price a price option stands for: the number its caption shows while it is checked,
// otherwise 0.
qint32 optionPrice(const QAbstractButton *option);

// The captions of the checked price options on the category's detail screen, in the order
// of their numbers: every option the screen definition holds is asked.
QStringList checkedPrices(Category category);
