#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One category of the receipt: its heading and the captions of its checked price
// options, in the order they are listed.
struct ReceiptCategory {
    QString heading;
    QStringList prices;
};

// The receipt's lines: the salon's header between two long rules, three lines per
// listed price (heading, "Цена: <caption>тг", a spacer), the short rule and the total
// line with the total text as it is.
QStringList receiptLines(const QList<ReceiptCategory> &categories, const QString &total);

// The checked price options of the detail screens, in the order the receipt lists them
// (the category table's receipt places: hairstyles, manicure, cosmetology, massage), each
// screen's options by number.
QList<ReceiptCategory> checkedPriceOptions();
