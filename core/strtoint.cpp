/*
 * Turns text into a signed 32-bit number in one pass from the left: blanks, sign, base prefix,
 * digits. tryStrToInt reports failure as an empty optional, and StrToInt turns that into an
 * exception. A trailing blank makes the text fail.
 */
#include "strtoint.h"

#include "errors.h"

std::optional<qint32> tryStrToInt(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < n && (text.at(i) == QLatin1Char('$') || text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text.at(i) == QLatin1Char('0') &&
               (text.at(i + 1) == QLatin1Char('x') || text.at(i + 1) == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    if (i >= n)
        return std::nullopt;

    quint64 value = 0;
    // Testing against the limit after each digit keeps value below 2^32 before the next
    // multiplication, so quint64 cannot overflow however long the text is.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (hex && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (hex && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return std::nullopt;
        value = value * (hex ? 16 : 10) + quint64(digit);
        if (value > limit)
            return std::nullopt;
    }
    const quint32 bits = quint32(value);
    // Unsigned negation also holds for the lowest number: "-2147483648" gives bits 0x80000000,
    // which negate to themselves and convert to -2147483648.
    return qint32(negative ? 0u - bits : bits);
}

qint32 StrToInt(const QString &text)
{
    if (const std::optional<qint32> value = tryStrToInt(text))
        return *value;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}
