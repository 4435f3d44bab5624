#pragma once

#include "category.h"
#include "screens.h"

#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class QAbstractButton;
class QString;
class RadioOption;

// A service detail screen: one tab page per kind, each page with its price options (rb1,
// rb2, … as the screen definition holds them) and a back button. Checking a price option
// makes its price the category's price; a back button carries that price to the bill and
// returns to the chooser. The price lives with the screen: 0 when the screen is made, for
// as long as it lives.
class DetailScreen : public Form
{
    Q_OBJECT
public:
    Category category() const { return m_category; }
    // The category's price: that of the option checked last, 0 until one is.
    qint32 &priceHolder() { return m_price; }
    // The captions of the checked price options, in the order of their numbers.
    QStringList checkedPrices() const;

    // What the click handler rbNClick of every price option rbN does when a click turns the
    // option on: the option's price becomes the category's price.
    void rbClick(const QAbstractButton *option);
    // What a chooser's option does: this screen shown and brought to the front, on the tab
    // page of this name (ts1, ts2, …).
    void openPage(const QString &page);

protected:
    DetailScreen(Category category, QWidget *parent);

    // After setupUi: every price option the screen definition holds gets its click
    // handler rbNClick, so that a new option in the definition needs no code.
    void connectPriceOptions();
    // What every back button does: the price to the bill, the chooser shown, this screen hidden.
    void backToChooser();

private:
    // The price options rb1, rb2, … by number.
    QList<RadioOption *> priceOptions() const;

    Category m_category;
    qint32 m_price = 0;
};

// The click handler of one option, a child of its screen named after the option (rb7Click
// for rb7): one small object for each option the screen definition holds, each running its
// screen's one handler for the options (DetailScreen::rbClick, ChooserScreen::rbClick), so
// that a handler keeps its option's name without a function written for each.
class OptionClick : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(const QAbstractButton *)>;
    OptionClick(QObject *screen, const QAbstractButton *option, Handler handler);
    Q_INVOKABLE void run();

private:
    const QAbstractButton *m_option;
    Handler m_handler;
};

// Connects the option's click (a click that turns it on) to a new handler rbNClick.
void connectOptionClick(QObject *screen, RadioOption *option, OptionClick::Handler handler);
