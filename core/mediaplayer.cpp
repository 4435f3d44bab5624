#include "mediaplayer.h"

#include "errors.h"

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
    player->setSource(QUrl::fromLocalFile(QDir::current().absoluteFilePath(m_fileName)));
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
}

bool MediaPlayer::isPlaying() const
{
    return m_player && m_player->playbackState() == QMediaPlayer::PlayingState;
}
