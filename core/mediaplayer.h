#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QAudioOutput;
class WorkingFile;
class QMediaPlayer;
class QTimer;

// The program's handle on the music: open asks the decoder for the file and returns; settled
// tells, from the event loop, whether it took the file. play starts it once in the background
// (once it has settled), close stops it and releases the device.
class MediaPlayer : public QObject
{
    Q_OBJECT
public:
    explicit MediaPlayer(QObject *parent = nullptr);
    ~MediaPlayer() override;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    // settled() comes with an empty text when the file plays, otherwise with the audio
    // library's message (a named pipe, a device or a socket is refused before the library
    // sees it); within 10 s in any case.
    void open();
    void play();
    void close();
    bool isOpen() const { return m_player != nullptr; }
    bool isPlaying() const;

signals:
    void settled(const QString &failure);

private:
    void finishOpening(const QString &failure);

    std::unique_ptr<QMediaPlayer> m_opening;
    std::unique_ptr<WorkingFile> m_openingFile;
    QTimer *m_deadline;
    QString m_fileName;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<WorkingFile> m_file;
};
