/*
 * Walks a GIF's blocks from header to trailer without decoding pixels, gathering the screen size,
 * frame count, delays and loop count. A single position moves only forward, and the walk takes its
 * bytes through take(), so data that ends early raises EInvalidGraphic. A delay read from an
 * extension waits for the next image descriptor, which uses it up.
 */
#include "gifstructure.h"

#include "errors.h"

namespace {

class GifWalker
{
public:
    explicit GifWalker(const QByteArray &bytes) : m_bytes(bytes) {}

    GifInfo walk()
    {
        GifInfo info;
        readHeader();
        const QByteArray screen = take(7);
        info.screenSize = QSize(word(screen, 0), word(screen, 2));
        skipColourTable(quint8(screen.at(4)));

        int pendingDelay = 0;
        for (;;) {
            const quint8 introducer = byte();
            if (introducer == 0x3B)
                return info;
            if (introducer == 0x21) {
                readExtension(info, pendingDelay);
            } else if (introducer == 0x2C) {
                const QByteArray descriptor = take(9);
                skipColourTable(quint8(descriptor.at(8)));
                take(1); // LZW minimum code size
                skipSubBlocks();
                ++info.frameCount;
                info.delays.append(pendingDelay);
                // A frame with no delay extension of its own gets 0, not the previous frame's
                // delay.
                pendingDelay = 0;
            } else {
                throw EInvalidGraphic(QStringLiteral("Unknown GIF block type"));
            }
        }
    }

private:
    void readHeader()
    {
        static const char signature[] = "GIF";
        // Compares only the bytes present: "GI" passes here and is then reported as a premature
        // end, while "BM" is an invalid signature.
        const qsizetype available = std::min<qsizetype>(m_bytes.size(), 3);
        if (std::memcmp(m_bytes.constData(), signature, size_t(available)) != 0)
            throw EInvalidGraphic(QStringLiteral("Invalid GIF signature"));
        const QByteArray header = take(6);
        const QByteArray version = header.mid(3);
        if (version != "87a" && version != "89a")
            throw EInvalidGraphic(QStringLiteral("Unsupported GIF version"));
    }

    void readExtension(GifInfo &info, int &pendingDelay)
    {
        const quint8 label = byte();
        quint8 size = byte();
        if (size == 0)
            return;
        const QByteArray first = take(size);
        if (label == 0xF9 && size >= 4) {
            // Hundredths of a second become milliseconds: a stored 10 gives 100.
            pendingDelay = word(first, 1) * 10;
        } else if (label == 0xFF && (first == "NETSCAPE2.0" || first == "ANIMEXTS1.0")) {
            size = byte();
            // This zero already ended the block; skipping sub-blocks now would eat into the next
            // one.
            if (size == 0)
                return;
            const QByteArray data = take(size);
            if (size >= 3 && data.at(0) == 1)
                info.loopCount = word(data, 1);
        }
        skipSubBlocks();
    }

    void skipColourTable(quint8 packed)
    {
        // The low three bits give the table's length: 0x87 means 256 colours, 768 bytes.
        if (packed & 0x80)
            take(3 * (1 << ((packed & 0x07) + 1)));
    }

    void skipSubBlocks()
    {
        while (const quint8 size = byte())
            take(size);
    }

    quint8 byte() { return quint8(take(1).at(0)); }

    QByteArray take(qsizetype count)
    {
        if (m_pos + count > m_bytes.size())
            throw EInvalidGraphic(QStringLiteral("Premature end of data"));
        const QByteArray part = m_bytes.mid(m_pos, count);
        m_pos += count;
        return part;
    }

    static int word(const QByteArray &data, qsizetype at)
    {
        // Low byte first: 0x21, 0x04 gives 1057.
        return quint8(data.at(at)) | (quint8(data.at(at + 1)) << 8);
    }

    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

} // namespace

GifInfo readGifStructure(const QByteArray &bytes)
{
    return GifWalker(bytes).walk();
}
