/*
 * Joins the category table to the live screens. A category gives a screen name, the name is looked
 * up in the registry of forms, and the detail screen found there supplies the prices. The makers
 * create the screens, so they must have run before prices are asked for.
 */
#include "catalogue.h"

#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"
#include "strtoint.h"
#include "widgets.h"

#include <QAbstractButton>
#include <QLabel>

void sizeLabelsToText(QWidget *screen)
{
    // At the first showing: measuring a text loads its font.
    whenFirstShown(screen, [screen] {
        const QList<QLabel *> labels = screen->findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (!label->text().isEmpty())
                sizeToText(label);
        }
    });
}

qint32 optionPrice(const QAbstractButton *option)
{
    // An unchecked option gives 0 without its caption being converted; a checked one captioned
    // "1200" gives 1200.
    return option->isChecked() ? StrToInt(option->text()) : 0;
}

Form *categoryScreen(const char *name)
{
    const QList<Form *> &screens = Form::screens();
    for (Form *screen : screens) {
        if (screen->objectName() == QLatin1String(name))
            return screen;
    }
    return nullptr;
}

DetailScreen *detailScreen(Category category)
{
    // Null when the registry has no such screen or it is no DetailScreen; checkedPrices() and
    // priceHolder() need it to be there.
    return qobject_cast<DetailScreen *>(categoryScreen(categoryInfo(category).detail));
}

QStringList checkedPrices(Category category)
{
    return detailScreen(category)->checkedPrices();
}

qint32 &priceHolder(Category category)
{
    return detailScreen(category)->priceHolder();
}

namespace {

// Makes a screen and sets its reference, which the screen's destruction sets back to null.
template <typename T> Form *makeScreen(T *&reference)
{
    reference = new T;
    // The lambda refers to the global pointer itself, which outlives the local parameter, so it
    // can still be cleared at destruction.
    QObject::connect(reference, &QObject::destroyed, [&reference] { reference = nullptr; });
    return reference;
}

} // namespace

const QList<ScreenMaker> &catalogueScreenMakers()
{
    static const QList<ScreenMaker> makers = {
        [] { return makeScreen(Form2); }, [] { return makeScreen(Form3); }, [] { return makeScreen(Form4); },
        [] { return makeScreen(Form5); }, [] { return makeScreen(Form6); }, [] { return makeScreen(Form7); },
        [] { return makeScreen(Form8); }, [] { return makeScreen(Form9); },
    };
    return makers;
}
