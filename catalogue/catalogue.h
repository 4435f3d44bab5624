#pragma once

#include "category.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

class DetailScreen;
class Form;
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

// The category's price holder (HairPrice …, the category table's price holder): the price
// of the option checked last on its detail screen, 0 until one is. It lives with the
// detail screen, so it starts at 0 whenever the screens are made.
qint32 &priceHolder(Category category);

// The screen of the registry with this objectName (a name of the category table), or null.
Form *categoryScreen(const char *name);
// The category's detail screen (its table's detail).
DetailScreen *detailScreen(Category category);

// The screens of the catalogue in the registry's order, each category's chooser and then
// its detail screen (Form2 … Form9): each function makes its screen, sets its reference
// (Form2 …), which the screen's destruction sets back to null, and returns it.
using ScreenMaker = Form *(*)();
const QList<ScreenMaker> &catalogueScreenMakers();
