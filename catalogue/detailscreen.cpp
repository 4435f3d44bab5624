/*
 * Keeps one category's price from the click on an option to the bill. Each option gets an
 * OptionClick object that passes the click to rbClick(), which stores the price; backToChooser()
 * then hands it on. The captions for the receipt are read afresh from the options' checked state,
 * not from the stored price.
 */
#include "detailscreen.h"

#include "catalogue.h"
#include "widgets.h"

#include <QTabWidget>

#include <algorithm>

DetailScreen::DetailScreen(Category category, QWidget *parent) : Form(parent), m_category(category)
{
    // The screen and, through it, its tab pages.
    setColour(this, QPalette::Window, clBtnFace());
}

QList<RadioOption *> DetailScreen::priceOptions() const
{
    // "rb" and a number; a plain test of the name, which keeps the regular expression
    // library out of start-up.
    QList<RadioOption *> options = findChildren<RadioOption *>();
    // Keeps "rb1" and "rb12"; drops "rb", which has no digit, and names such as "rbOther".
    options.removeIf([](const RadioOption *option) {
        const QString name = option->objectName();
        if (name.size() < 3 || !name.startsWith(QLatin1String("rb")))
            return true;
        return !std::all_of(name.begin() + 2, name.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    });
    // Sorted by number, since as text "rb10" would come before "rb2".
    std::sort(options.begin(), options.end(), [](const RadioOption *a, const RadioOption *b) {
        return a->objectName().mid(2).toInt() < b->objectName().mid(2).toInt();
    });
    return options;
}

void DetailScreen::connectPriceOptions()
{
    const QList<RadioOption *> options = priceOptions();
    for (RadioOption *option : options)
        connectOptionClick(this, option, [this](const QAbstractButton *clicked) { rbClick(clicked); });
}

OptionClick::OptionClick(QObject *screen, const QAbstractButton *option, Handler handler)
    : QObject(screen), m_option(option), m_handler(std::move(handler))
{
    setObjectName(option->objectName() + QStringLiteral("Click"));
}

void OptionClick::run()
{
    m_handler(m_option);
}

void connectOptionClick(QObject *screen, RadioOption *option, OptionClick::Handler handler)
{
    // The screen owns the handler as its parent, so nothing here deletes it.
    auto *click = new OptionClick(screen, option, std::move(handler));
    // With the handler as the receiver, the connection ends when either the option or the handler
    // is destroyed.
    QObject::connect(option, &RadioOption::turnedOn, click, guard(click, &OptionClick::run));
}

void DetailScreen::rbClick(const QAbstractButton *option)
{
    m_price = optionPrice(option);
}

void DetailScreen::openPage(const QString &page)
{
    showScreen(this);
    auto *pages = findChild<QTabWidget *>(QStringLiteral("pgc1"));
    // The page is looked up by name within the tab widget, so the name must be that of one of its
    // pages.
    setTabPage(pages, pages->findChild<QWidget *>(page));
}

void DetailScreen::backToChooser()
{
    const QList<Form *> &screens = Form::screens();
    for (Form *screen : screens) {
        // The bill is recognised by its AmountReceiver interface, not by name; every screen that
        // has it receives the amount, which is 0 if no option was chosen.
        if (auto *bill = dynamic_cast<AmountReceiver *>(screen))
            bill->setAmount(m_category, m_price);
    }
    showScreen(categoryScreen(categoryInfo(m_category).chooser));
    hideScreen(this);
}

QStringList DetailScreen::checkedPrices() const
{
    QStringList prices;
    const QList<RadioOption *> options = priceOptions();
    for (const RadioOption *option : options) {
        // Lists every checked option, whereas m_price holds only the price of the last one
        // clicked.
        if (option->isChecked())
            prices << option->text();
    }
    return prices;
}
