/*
 * Converts between the text typed in the grid and the values stored, the column's kind deciding
 * which characters and number types apply.
 */
#include "tablefield.h"

bool TableField::acceptsChar(QChar c) const
{
    const bool digitOrSign =
        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char('-');
    switch (kind) {
    case Integer:
        return digitOrSign;
    case Real:
    case Numeric:
        return digitOrSign || c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E');
    default:
        return true;
    }
}

QVariant TableField::fromText(const QString &text) const
{
    if (text.isEmpty())
        return QVariant();
    bool ok = false;
    // Whole numbers are tried first: in a Numeric column "12" becomes the integer 12 and "12.5"
    // falls through to a double, while an Integer column keeps "12.5" as text.
    if (kind == Integer || kind == Numeric) {
        const qint64 number = text.toLongLong(&ok);
        if (ok)
            return QVariant(number);
    }
    if (kind == Real || kind == Numeric) {
        const double real = text.toDouble(&ok);
        if (ok)
            return QVariant(real);
    }
    return QVariant(text);
}

QString TableField::text(const QVariant &value)
{
    if (value.isNull())
        return QString();
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}
