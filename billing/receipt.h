#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The receipt's format: the widths of its parts, counted in characters, and the font that
// paper gets. The default is the salon's receipt.
struct ReceiptFormat {
    int lineWidth = 48;      // characters per line: the long rules above and below the header
    int shortRuleWidth = 44; // the rule above the total
    int headerIndent = 8;    // the spaces before the salon's name
    int spacerWidth = 6;     // the line of spaces after each listed price
    int totalColumn = 16;    // where the total begins on its line
    QChar ruleCharacter = u'-';
    // The printer font: the first of these faces that the system can size to a printer.
    QStringList printerFontFaces{QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                 QStringLiteral("Tahoma")};
    int printerFontPoints = 8;
};

// One category of the receipt: its heading and the captions of its checked price
// options, in the order they are listed.
struct ReceiptCategory {
    QString heading;
    QStringList prices;
};

// The receipt's lines: the salon's header between two long rules, three lines per
// listed price (heading, "Цена: <caption>тг", a spacer), the short rule and the total
// line with the total text as it is.
QStringList receiptLines(const QList<ReceiptCategory> &categories, const QString &total,
                         const ReceiptFormat &format = ReceiptFormat());

// The checked price options of the detail screens, in the order the receipt lists them
// (the category table's receipt places: hairstyles, manicure, cosmetology, massage), each
// screen's options by number.
QList<ReceiptCategory> checkedPriceOptions();
