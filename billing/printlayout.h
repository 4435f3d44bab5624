#pragma once

#include "receipt.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class QPaintDevice;

// The plain-text printer's font as the receipt format names it (8-point "MS Sans Serif" by
// default), sized by the device it is used on.
QFont printerTextFont(const ReceiptFormat &format = ReceiptFormat());

// What the plain-text layout needs to know of the printer, in printer pixels.
struct PrintMetrics {
    int pageWidth = 0; // the printable area
    int pageHeight = 0;
    int textHeight = 0;       // the height of a drawn piece of text
    int cellHeight = 0;       // the font's character-cell height
    int averageCharWidth = 0; // tab stops lie eight of these apart
    std::function<int(QStringView)> textWidth;
};

// The metrics of the printer font on a device.
PrintMetrics printMetrics(QPaintDevice *device, const ReceiptFormat &format = ReceiptFormat());

// One piece of text and where its top-left corner goes on the page.
struct PrintedText {
    int x = 0;
    int y = 0;
    QString text;
    bool operator==(const PrintedText &other) const { return x == other.x && y == other.y && text == other.text; }
};
using PrintedPage = QList<PrintedText>;

// The layout of the lines on paper: which text goes on which page, and where. A job
// always has at least one page, an empty one when nothing is written.
QList<PrintedPage> layoutPrintedText(const QStringList &lines, const PrintMetrics &metrics);
