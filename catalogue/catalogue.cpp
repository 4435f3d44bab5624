#include "catalogue.h"

#include "strtoint.h"

#include <QAbstractButton>
#include <QLabel>

void sizeLabelsToText(QWidget *screen)
{
    const QList<QLabel *> labels = screen->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        if (!label->text().isEmpty())
            label->adjustSize();
    }
}

qint32 optionPrice(const QAbstractButton *option)
{
    return option->isChecked() ? StrToInt(option->text()) : 0;
}
