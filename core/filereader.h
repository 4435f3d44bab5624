#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <limits>

// A working file open for reading, refused unless it is a regular file. The file is opened
// without blocking (a named pipe with no writer or a device cannot hold the program up),
// the open descriptor is examined (so nothing can be swapped in between a look and the
// open), and then switched back to ordinary blocking reads. Raises EFOpenError
// "Cannot open file \"<full path>\". <reason>", the reason being the system's text when the
// open fails, "Is a directory" for a folder and "Not a regular file" for a named pipe,
// a device or a socket. Closes the descriptor when it goes.
class WorkingFile
{
public:
    explicit WorkingFile(const QString &fileName);
    // The same without raising: says how the open went; the file is open only when Opened.
    enum Outcome { Opened, OpenFailed, Folder, NotRegular };
    WorkingFile(const QString &fileName, Outcome *outcome);
    ~WorkingFile();
    WorkingFile(const WorkingFile &) = delete;
    WorkingFile &operator=(const WorkingFile &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    // The full path, in the form the error texts show it.
    const QString &path() const { return m_path; }
    // A name under which another library opens this very file again while it is open
    // here, whatever happens to its own name in the meantime.
    QString openFileName() const;
    // The size when it was opened.
    qint64 size() const { return m_size; }

    // Reads from the current position to the end. Raises EFOpenError with the system's
    // reason when a read fails, and "File too large" when the file holds more than maxBytes
    // (checked against the size before anything is read, and again while reading).
    QByteArray readAll(qint64 maxBytes);

private:
    [[noreturn]] void fail(const QString &reason);
    [[noreturn]] void fail(int error);
    Outcome open();
    void close();

    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
    int m_error = 0;
};

// Opens the file as WorkingFile does and closes it again: for a file that another library
// opens by its name afterwards. Raises as WorkingFile does.
void checkWorkingFile(const QString &fileName);

// Reads the whole of a working file and closes it. Raises as WorkingFile and its readAll do.
QByteArray readWholeFile(const QString &fileName, qint64 maxBytes = std::numeric_limits<qint64>::max());
