/*
 * Opens a file by descriptor, accepts it only when it is a regular file, and reads it to the end
 * under a byte limit. Both constructors run open(), which leaves the error number in m_error; one
 * hands the outcome to its caller, the other turns it into an EFOpenError. The raising goes
 * through fail(), which closes the descriptor itself, because no destructor runs for an object
 * whose constructor throws.
 */
#include "filereader.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    // Closing blanks and full stops are cut here; errorBoxText() puts a full stop after a final
    // letter when the message is shown.
    QString reason = QString::fromLocal8Bit(std::strerror(error));
    while (!reason.isEmpty() && (reason.back() == QLatin1Char(' ') || reason.back() == QLatin1Char('.')))
        reason.chop(1);
    return reason;
}

} // namespace

WorkingFile::WorkingFile(const QString &fileName, Outcome *outcome)
    : m_path(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()))
{
    *outcome = open();
}

WorkingFile::WorkingFile(const QString &fileName)
    : m_path(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()))
{
    // The cases need no break, since fail() never returns. A folder shares the last branch because
    // open() has set EISDIR for it.
    switch (open()) {
    case Opened:
        return;
    case NotRegular:
        fail(QStringLiteral("Not a regular file"));
    case Folder:
    case OpenFailed:
        fail(m_error);
    }
}

WorkingFile::~WorkingFile()
{
    close();
}

WorkingFile::Outcome WorkingFile::open()
{
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer.
    // O_NOCTTY: a terminal device must not become the program's controlling terminal.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        return OpenFailed;
    }
    struct stat st;
    if (::fstat(m_fd, &st) != 0) {
        // Saved before close(), which may overwrite errno.
        m_error = errno;
        close();
        return OpenFailed;
    }
    if (!S_ISREG(st.st_mode)) {
        close();
        if (S_ISDIR(st.st_mode)) {
            m_error = EISDIR;
            return Folder;
        }
        return NotRegular;
    }
    m_size = st.st_size;
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        m_error = errno;
        close();
        return OpenFailed;
    }
    return Opened;
}

QString WorkingFile::openFileName() const
{
    return QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

void WorkingFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Makes a second close() harmless: after a failed readAll() the destructor calls it again,
    // when the number may already belong to another file.
    m_fd = -1;
}

void WorkingFile::fail(const QString &reason)
{
    close();
    throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(m_path, reason));
}

void WorkingFile::fail(int error)
{
    fail(systemReason(error));
}

QByteArray WorkingFile::readAll(qint64 maxBytes)
{
    if (m_size > maxBytes)
        fail(EFBIG);
    QByteArray bytes;
    bytes.reserve(qsizetype(m_size));
    char chunk[65536];
    // A read interrupted by a signal is repeated. The limit is tested by subtraction, so the
    // default maximum cannot overflow: with maxBytes 65536 and 60000 bytes held, 5536 more are
    // allowed and a chunk of 6000 raises.
    for (;;) {
        const ssize_t got = ::read(m_fd, chunk, sizeof chunk);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        // A file that grows while it is read is held to the same limit.
        if (got > maxBytes - bytes.size())
            fail(EFBIG);
        bytes.append(chunk, got);
    }
    return bytes;
}

void checkWorkingFile(const QString &fileName)
{
    WorkingFile file(fileName);
}

QByteArray readWholeFile(const QString &fileName, qint64 maxBytes)
{
    WorkingFile file(fileName);
    return file.readAll(maxBytes);
}
