/*
 * Builds the receipt's text: checkedPriceOptions() gathers the checked prices by category in
 * receipt order, and receiptLines() turns such a list and a ready-made total into lines.
 */
#include "receipt.h"

#include "catalogue.h"

#include <algorithm>

QStringList receiptLines(const QList<ReceiptCategory> &categories, const QString &total, const ReceiptFormat &format)
{
    const QString longRule(format.lineWidth, format.ruleCharacter);
    QStringList lines;
    lines << longRule << QString(format.headerIndent, u' ') + QStringLiteral("Салон красоты \"ЛАВЕНТИРА\"") << longRule;
    for (const ReceiptCategory &category : categories) {
        for (const QString &price : category.prices) {
            // Repeated for each price, so a category without prices leaves no trace.
            lines << category.heading;
            lines << QStringLiteral("Цена: ") + price + QStringLiteral("тг");
            lines << QString(format.spacerWidth, u' ');
        }
    }
    lines << QString(format.shortRuleWidth, format.ruleCharacter);
    // The total at its column, and at least one space after the words however narrow the format.
    const QString totalWords = QStringLiteral("К оплате:");
    // The words take 9 characters: a totalColumn of 30 gives 21 spaces, one of 5 still gives 1.
    lines << totalWords + QString(std::max<qsizetype>(1, format.totalColumn - totalWords.size()), u' ') + total +
                 QStringLiteral(" тенге");
    return lines;
}

QList<ReceiptCategory> checkedPriceOptions()
{
    // Sized beforehand because receiptPlace is used as an index: each must be unique and below the
    // number of categories.
    QList<ReceiptCategory> listed(int(categories().size()));
    for (const CategoryInfo &info : categories())
        listed[info.receiptPlace] = {QString::fromUtf8(info.receiptName), checkedPrices(info.category)};
    return listed;
}
