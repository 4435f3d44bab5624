#include "catalogue.h"

#include "Unit3.h"
#include "Unit5.h"
#include "Unit7.h"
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

QStringList checkedPrices(Category category)
{
    const DetailScreen *screen = nullptr;
    switch (category) {
    case Category::Hairstyles:
        screen = Form3;
        break;
    case Category::Manicure:
        screen = Form5;
        break;
    case Category::Massage:
        screen = Form7;
        break;
    case Category::Cosmetology:
        screen = Form9;
        break;
    }
    return screen->checkedPrices();
}
