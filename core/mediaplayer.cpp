#include "mediaplayer.h"

#include "errors.h"
#include "filereader.h"

#include <QAudioOutput>
#include <QDir>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

MediaPlayer::MediaPlayer(QObject *parent) : QObject(parent), m_deadline(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    // The decoder answers within a few hundred milliseconds; the limit only keeps a broken
    // media back end from holding start-up.
    m_deadline->setInterval(10000);
    connect(m_deadline, &QTimer::timeout, this, [this] { finishOpening(QStringLiteral("The device timed out")); });
}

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
    m_openingFile = std::make_unique<WorkingFile>(m_fileName, &outcome);
    m_opening = std::make_unique<QMediaPlayer>();
    m_deadline->start();
    if (outcome == WorkingFile::NotRegular) {
        const QString text = QStringLiteral("Could not open file \"%1\" for reading.").arg(m_openingFile->path());
        QMetaObject::invokeMethod(
            this, [this, text] { finishOpening(text); }, Qt::QueuedConnection);
        return;
    }
    const QString source =
        outcome == WorkingFile::Opened ? m_openingFile->openFileName() : QDir::current().absoluteFilePath(m_fileName);
    QMediaPlayer *player = m_opening.get();
    connect(player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &text) {
        finishOpening(text.isEmpty() ? QStringLiteral("Unknown error code") : text);
    });
    connect(player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia)
            finishOpening(QString());
        else if (status == QMediaPlayer::InvalidMedia)
            finishOpening(QStringLiteral("Unknown error code"));
    });
    player->setSource(QUrl::fromLocalFile(source));
}

void MediaPlayer::finishOpening(const QString &failure)
{
    if (!m_opening)
        return;
    m_deadline->stop();
    m_opening->disconnect(this);
    if (failure.isEmpty()) {
        m_output = std::make_unique<QAudioOutput>();
        m_opening->setAudioOutput(m_output.get());
        m_player = std::move(m_opening);
        m_file = std::move(m_openingFile);
    } else {
        // This may run inside the player's own signal: it goes once that is through.
        m_opening.release()->deleteLater();
        m_openingFile.reset();
    }
    emit settled(failure);
}

void MediaPlayer::play()
{
    if (m_player)
        m_player->play();
}

void MediaPlayer::close()
{
    m_deadline->stop();
    if (m_opening) {
        m_opening->disconnect(this);
        m_opening.release()->deleteLater();
        m_openingFile.reset();
    }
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
