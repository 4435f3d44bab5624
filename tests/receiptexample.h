#pragma once

#include <QString>
#include <QStringList>

// The receipt of the usual example: hairstyle "1900" and massage "2000", total 3900, as the
// salon's receipt writes it.
inline const QStringList &workedExampleReceipt()
{
    static const QStringList lines{
        QString(48, u'-'),
        QStringLiteral("        Салон красоты \"ЛАВЕНТИРА\""),
        QString(48, u'-'),
        QStringLiteral("Прическа"),
        QStringLiteral("Цена: 1900тг"),
        QStringLiteral("      "),
        QStringLiteral("Массаж"),
        QStringLiteral("Цена: 2000тг"),
        QStringLiteral("      "),
        QString(44, u'-'),
        QStringLiteral("К оплате:       3900 тенге"),
    };
    return lines;
}
