#pragma once

#include "category.h"
#include "screens.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

class QAbstractButton;
class RadioOption;

// A service detail screen: one tab page per kind, each page with its price options (rb1,
// rb2, … as the screen definition holds them) and a back button. Checking a price option
// makes its price the category's price; a back button carries that price to the bill and
// returns to the chooser.
class DetailScreen : public Form
{
    Q_OBJECT
public:
    // The captions of the checked price options, in the order of their numbers.
    QStringList checkedPrices() const;

    // What the click handler rbNClick of every price option rbN does when a click turns the
    // option on: the option's price becomes the category's price.
    void rbClick(const QAbstractButton *option);

protected:
    DetailScreen(Category category, qint32 &price, QWidget *parent);

    // After setupUi: every price option the screen definition holds gets its click
    // handler rbNClick, so that a new option in the definition needs no code.
    void connectPriceOptions();
    // What every back button does: the price to the bill, the chooser shown, this screen hidden.
    void backToChooser(Form *chooser);

private:
    // The price options rb1, rb2, … by number.
    QList<RadioOption *> priceOptions() const;

    Category m_category;
    qint32 &m_price;
};

// The click handler of one price option, a child of its screen named after the option
// (rb7Click for rb7): one small object for each option the screen definition holds, all
// running DetailScreen::rbClick, so that a handler keeps its option's name without a
// function written for each.
class OptionClick : public QObject
{
    Q_OBJECT
public:
    OptionClick(DetailScreen *screen, const QAbstractButton *option);
    Q_INVOKABLE void run();

private:
    DetailScreen *m_screen;
    const QAbstractButton *m_option;
};
