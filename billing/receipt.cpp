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
    return {
        {QStringLiteral("Прическа"), checkedPrices(Category::Hairstyles)},
        {QStringLiteral("Маникюр"), checkedPrices(Category::Manicure)},
        {QStringLiteral("Косметология"), checkedPrices(Category::Cosmetology)},
        {QStringLiteral("Массаж"), checkedPrices(Category::Massage)},
    };
}
