#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The integer conversion of the amount fields: optional leading spaces, an optional "+" or
// "-", then decimal digits; a "$", "x" or "0x" prefix (either case) makes the digits
// hexadecimal. Decimal values must lie in the signed 32-bit range; hexadecimal ones may
// use all 32 bits ("$FFFFFFFF" is -1). Anything else does not convert.
std::optional<qint32> tryStrToInt(const QString &text);

// As tryStrToInt, but raises EConvertError "'<text>' is not a valid integer value".
qint32 StrToInt(const QString &text);
