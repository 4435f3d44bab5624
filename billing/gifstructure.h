#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

// What a walk through a GIF file found.
struct GifInfo {
    QSize screenSize;   // the logical screen
    int frameCount = 0; // image descriptors
    QList<int> delays;  // per frame, in milliseconds (0 where the file gives none)
    int loopCount = -1; // the file's loop setting: -1 without one (plays once), 0 endless, n plays n times
};

// Walks the structure of a GIF file: header, logical screen descriptor, colour tables,
// extension blocks, image descriptors with their LZW data sub-blocks, trailer. Raises
// EInvalidGraphic "Invalid GIF signature" for data that does not begin as a GIF,
// "Unsupported GIF version" for a version other than 87a and 89a, "Unknown GIF block
// type" for a block that is neither extension, image nor trailer, and "Premature end of
// data" for data that ends before the trailer.
GifInfo readGifStructure(const QByteArray &bytes);
