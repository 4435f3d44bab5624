#pragma once

#include "gifstructure.h"

#include <QBuffer>
#include <QByteArray>
#include <QMovie>
#include <QObject>
#include <QSize>
#include <QString>

class QLabel;

// The largest picture file read: far more than any picture for the bill's area needs, and
// little enough that a wrong file (a copied film, a disk image) cannot take the memory.
constexpr qint64 maxGifFileBytes = qint64(64) << 20;

// A GIF picture shown in a label: read once from its file and kept in memory, stretched
// to a given size, animated with its own frame delays and loop setting.
class GifPicture : public QObject
{
    Q_OBJECT
public:
    explicit GifPicture(QObject *parent = nullptr);
    ~GifPicture() override;

    // Reads and checks the file, refusing one larger than maxGifFileBytes; raises as
    // readWholeFile and readGifStructure do, and EInvalidGraphic with the decoder's message
    // when the decoder refuses a picture of sound structure (a logical screen too large to
    // hold, or an empty one).
    void load(const QString &fileName);
    // Puts the loaded picture into the label, stretched to the size, and starts it; one
    // that loops for ever starts when the label is first shown.
    void show(QLabel *target, const QSize &size);

    const GifInfo &info() const { return m_info; }
    QMovie *movie() { return &m_movie; }
    // Complete passes through all frames so far.
    int playsDone() const { return m_playsDone; }

private:
    void movieFrameChanged(int frame);

    GifInfo m_info;
    QByteArray m_bytes;
    QBuffer m_buffer;
    QMovie m_movie;
    int m_playsDone = 0;
};
