#pragma once

// Writes small GIF files for the bill screen's tests: a 128-colour global table, one
// graphic control block per frame, the NETSCAPE2.0 loop block when a loop setting is
// given, and LZW data whose codes stay 8 bits wide (a clear code every 126 pixels), so
// any decoder reads them.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSize>

struct GifRecipe {
    QSize size{40, 30};
    QSize screenSize; // the logical screen the header claims; empty: size
    QList<QColor> palette{Qt::red, Qt::green, Qt::blue, Qt::yellow};
    // Each frame: one palette index per pixel, row by row; a frame of a single index is
    // filled with it.
    QList<QList<quint8>> frames{{0}};
    QList<int> delaysCs; // per frame, in hundredths of a second
    int loop = -1;       // the NETSCAPE2.0 loop setting; -1 for none
    QByteArray comment;  // a comment block before the first frame when not empty
    bool localTableOnSecondFrame = false;
};

inline void putWord(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

inline void putSubBlocks(QByteArray &out, const QByteArray &data)
{
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray part = data.mid(at, 255);
        out.append(char(part.size()));
        out.append(part);
    }
    out.append('\0');
}

inline QByteArray writeGif(const GifRecipe &recipe)
{
    QByteArray out("GIF89a");
    const QSize screen = recipe.screenSize.isValid() ? recipe.screenSize : recipe.size;
    putWord(out, screen.width());
    putWord(out, screen.height());
    out.append(char(0x80 | 0x70 | 0x06)); // global table of 2^(6+1) = 128 colours
    out.append('\0');
    out.append('\0');
    QByteArray table;
    for (int i = 0; i < 128; ++i) {
        const QColor c = i < recipe.palette.size() ? recipe.palette.at(i) : QColor(Qt::black);
        table.append(char(c.red()));
        table.append(char(c.green()));
        table.append(char(c.blue()));
    }
    out.append(table);
    if (recipe.loop >= 0) {
        out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
        putWord(out, recipe.loop);
        out.append('\0');
    }
    if (!recipe.comment.isEmpty()) {
        out.append("\x21\xFE", 2);
        putSubBlocks(out, recipe.comment);
    }
    const int pixels = recipe.size.width() * recipe.size.height();
    for (qsizetype f = 0; f < recipe.frames.size(); ++f) {
        out.append("\x21\xF9\x04\x00", 4);
        putWord(out, f < recipe.delaysCs.size() ? recipe.delaysCs.at(f) : 0);
        out.append("\x00\x00", 2);

        out.append('\x2C');
        putWord(out, 0);
        putWord(out, 0);
        putWord(out, recipe.size.width());
        putWord(out, recipe.size.height());
        const bool local = recipe.localTableOnSecondFrame && f == 1;
        out.append(char(local ? 0x86 : 0x00));
        if (local)
            out.append(table);

        out.append('\x07'); // LZW minimum code size: 8-bit codes, clear = 128, end = 129
        QByteArray codes;
        const QList<quint8> &frame = recipe.frames.at(f);
        for (int p = 0; p < pixels; ++p) {
            if (p % 126 == 0)
                codes.append(char(128));
            codes.append(char(frame.size() == 1 ? frame.first() : frame.at(p)));
        }
        codes.append(char(129));
        putSubBlocks(out, codes);
    }
    out.append('\x3B');
    return out;
}

// A frame of the given size in vertical stripes of the palette's first colours.
inline QList<quint8> stripes(const QSize &size, int colours)
{
    QList<quint8> frame;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            frame.append(quint8(x * colours / size.width()));
    return frame;
}
