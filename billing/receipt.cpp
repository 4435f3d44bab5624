#include "receipt.h"

#include "catalogue.h"

QStringList receiptLines(const QList<ReceiptCategory> &categories, const QString &total)
{
    const QString longRule(48, QLatin1Char('-'));
    QStringList lines;
    lines << longRule << QStringLiteral("        Салон красоты \"ЛАВЕНТИРА\"") << longRule;
    for (const ReceiptCategory &category : categories) {
        for (const QString &price : category.prices) {
            lines << category.heading;
            lines << QStringLiteral("Цена: ") + price + QStringLiteral("тг");
            lines << QString(6, QLatin1Char(' '));
        }
    }
    lines << QString(44, QLatin1Char('-'));
    lines << QStringLiteral("К оплате:       ") + total + QStringLiteral(" тенге");
    return lines;
}

QList<ReceiptCategory> checkedPriceOptions()
{
    QList<ReceiptCategory> listed(int(categories().size()));
    for (const CategoryInfo &info : categories())
        listed[info.receiptPlace] = {QString::fromUtf8(info.receiptName), checkedPrices(info.category)};
    return listed;
}
