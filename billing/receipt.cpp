#include "receipt.h"

#include "Unit3.h"
#include "Unit5.h"
#include "Unit7.h"
#include "Unit9.h"

#include <QAbstractButton>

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

namespace {
ReceiptCategory checkedOn(Form *detailScreen, const QString &heading, int optionCount)
{
    ReceiptCategory category{heading, {}};
    for (int k = 1; k <= optionCount; ++k) {
        const auto *option = detailScreen->findChild<QAbstractButton *>(QStringLiteral("rb%1").arg(k));
        if (option && option->isChecked())
            category.prices << option->text();
    }
    return category;
}
} // namespace

QList<ReceiptCategory> checkedPriceOptions()
{
    return {
        checkedOn(Form3, QStringLiteral("Прическа"), 12),
        checkedOn(Form5, QStringLiteral("Маникюр"), 12),
        checkedOn(Form9, QStringLiteral("Косметология"), 9),
        checkedOn(Form7, QStringLiteral("Массаж"), 6),
    };
}
