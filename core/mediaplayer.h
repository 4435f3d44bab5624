#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QAudioOutput;
class WorkingFile;
class QMediaPlayer;

// The program's handle on the music: open waits until the decoder has accepted or refused
// the file, play starts it once in the background, close stops it and releases the device.
class MediaPlayer : public QObject
{
    Q_OBJECT
public:
    explicit MediaPlayer(QObject *parent = nullptr);
    ~MediaPlayer() override;

    QString fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }

    // Raises EMCIDeviceError with the audio library's message when the file cannot be played;
    // a named pipe, a device or a socket is refused at once, before the library sees it.
    void open();
    void play();
    void close();
    bool isOpen() const { return m_player != nullptr; }
    bool isPlaying() const;

private:
    QString m_fileName;
    std::unique_ptr<QAudioOutput> m_output;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<WorkingFile> m_file;
};
