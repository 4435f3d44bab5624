#include "gifpicture.h"

#include "errors.h"
#include "filereader.h"
#include "guard.h"
#include "widgets.h"

#include <QImageReader>
#include <QLabel>

GifPicture::GifPicture(QObject *parent) : QObject(parent)
{
    connect(&m_movie, &QMovie::frameChanged, this, guard(this, &GifPicture::movieFrameChanged));
}

GifPicture::~GifPicture()
{
    m_movie.stop();
}

void GifPicture::load(const QString &fileName)
{
    QByteArray bytes = readWholeFile(fileName, maxGifFileBytes);
    GifInfo info = readGifStructure(bytes);
    // The player would show nothing and say nothing for a picture that the decoder refuses:
    // its first frame is decoded here, so such a file is reported like a damaged one.
    QBuffer probe(&bytes);
    probe.open(QIODevice::ReadOnly);
    QImageReader reader(&probe, QByteArrayLiteral("gif"));
    if (reader.read().isNull())
        throw EInvalidGraphic(reader.errorString());
    m_info = std::move(info);
    m_bytes = std::move(bytes);
}

void GifPicture::show(QLabel *target, const QSize &size)
{
    m_buffer.setData(m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    m_movie.setFormat(QByteArrayLiteral("gif"));
    m_movie.setDevice(&m_buffer);
    m_movie.setScaledSize(size);
    m_playsDone = 0;
    target->setMovie(&m_movie);
    // A picture that loops for ever looks the same whenever it began: until its label is
    // first shown it stays in its file's bytes, and its frames are decoded from then on.
    if (m_info.loopCount == 0 && m_info.frameCount > 1 && !target->isVisible()) {
        whenFirstShown(target, [this] { m_movie.start(); });
        return;
    }
    m_movie.start();
}

void GifPicture::movieFrameChanged(int frame)
{
    if (frame != m_info.frameCount - 1)
        return;
    ++m_playsDone;
    // The decoder repeats a file's loop setting n times after the first pass; the
    // picture plays n passes in all.
    if (m_info.loopCount > 0 && m_playsDone >= m_info.loopCount)
        m_movie.stop();
}
