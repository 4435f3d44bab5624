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

const QList<ScreenMaker> &catalogueScreenMakers()
{
    static const QList<ScreenMaker> makers = {
        [] { return static_cast<Form *>(Form2 = new TForm2); }, [] { return static_cast<Form *>(Form3 = new TForm3); },
        [] { return static_cast<Form *>(Form4 = new TForm4); }, [] { return static_cast<Form *>(Form5 = new TForm5); },
        [] { return static_cast<Form *>(Form6 = new TForm6); }, [] { return static_cast<Form *>(Form7 = new TForm7); },
        [] { return static_cast<Form *>(Form8 = new TForm8); }, [] { return static_cast<Form *>(Form9 = new TForm9); },
    };
    return makers;
}
