#include "mediaplayer.h"

#include "errors.h"
#include "filereader.h"

#include <QAudioOutput>
#include <QDir>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

MediaPlayer::MediaPlayer(QObject *parent) : QObject(parent) {}

MediaPlayer::~MediaPlayer()
{
    close();
}

void MediaPlayer::open()
{
    close();
    // The audio library opens its file blocking: a named pipe without a writer would hold
    // start-up for ever, before any time limit of ours is armed. So the file is opened here
    // first, and the library is given that open file, so nothing put under the name
    // afterwards reaches it. A pipe, device or socket gets the library's own words for a file
    // it cannot open; a file that cannot be opened at all, or a folder, is left to the
    // library, which says so itself.
    WorkingFile::Outcome outcome;
    auto file = std::make_unique<WorkingFile>(m_fileName, &outcome);
    if (outcome == WorkingFile::NotRegular)
        throw EMCIDeviceError(QStringLiteral("Could not open file \"%1\" for reading.").arg(file->path()));
    const QString source =
        outcome == WorkingFile::Opened ? file->openFileName() : QDir::current().absoluteFilePath(m_fileName);
    auto player = std::make_unique<QMediaPlayer>();
    QString failure;
    bool settled = false;
    QEventLoop loop;
    connect(player.get(), &QMediaPlayer::errorOccurred, &loop, [&](QMediaPlayer::Error, const QString &text) {
        failure = text.isEmpty() ? QStringLiteral("Unknown error code") : text;
        settled = true;
        loop.quit();
    });
    connect(player.get(), &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia) {
            settled = true;
            loop.quit();
        } else if (status == QMediaPlayer::InvalidMedia) {
            if (failure.isEmpty())
                failure = QStringLiteral("Unknown error code");
            settled = true;
            loop.quit();
        }
    });
    player->setSource(QUrl::fromLocalFile(source));
    if (!settled) {
        // The decoder answers within a few hundred milliseconds; the limit only keeps a
        // broken media back end from hanging start-up.
        QTimer::singleShot(10000, &loop, [&] {
            failure = QStringLiteral("The device timed out");
            loop.quit();
        });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!failure.isEmpty())
        throw EMCIDeviceError(failure);
    m_output = std::make_unique<QAudioOutput>();
    player->setAudioOutput(m_output.get());
    m_player = std::move(player);
    m_file = std::move(file);
}

void MediaPlayer::play()
{
    if (m_player)
        m_player->play();
}

void MediaPlayer::close()
{
    if (!m_player)
        return;
    m_player->stop();
    m_player.reset();
    m_output.reset();
    m_file.reset();
}

bool MediaPlayer::isPlaying() const
{
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}
