#pragma once

#include "receipt.h"

#include <QFont>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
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
// always has at least one page, an empty one when nothing is written. A line wider than
// the printable width wraps at its last space that fits (a word wider than the whole width
// breaks inside it); but a rule of the format's rule character is shortened to the width,
// and an indented line that fits with a smaller indent loses only that much of its indent.
QList<PrintedPage> layoutPrintedText(const QStringList &lines, const PrintMetrics &metrics,
                                     const ReceiptFormat &format = ReceiptFormat());

// How far down its page the text of the pages reaches at the most: the bottom of the lowest
// written line, in printer pixels; one character cell when nothing is written.
int textDepth(const QList<PrintedPage> &pages, const PrintMetrics &metrics);

// Whether paper of this size, in points, is a roll: no wider than the widest receipt roll
// (112 mm, with some room: 120 mm) and at least two and a half times as long as it is wide.
bool isRollPaper(const QSizeF &paper);

// The length of the page that a job takes, in points: on a roll whose printer takes any
// length, the page ends below the text (the text's depth and the paper's margins above and
// below it); any other paper keeps its own length.
qreal jobPageLength(const QSizeF &paper, const QMarginsF &margins, bool anyLength, qreal textDepth);
