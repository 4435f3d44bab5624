// The working-file reader: only regular files are read, nothing can hold it up, and a
// size limit is kept before and while reading.
#include <QtTest>

#include "errors.h"
#include "filereader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Counts the entries Linux lists for this process. QDir::System is needed to see descriptors whose
// links lead to no file, such as sockets and pipes. A descriptor opened for the listing may be
// counted too, but equally in each call, so only differences between two counts matter.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files).size());
}

// Makes a file of the given kind at path; returns false when it cannot be made.
bool makeFile(const QString &kind, const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (kind == QLatin1String("regular") || kind == QLatin1String("empty")) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        // The text is 15 bytes long, and a short write makes the function return false. The limit
        // rows of kinds_data() depend on this length.
        return kind == QLatin1String("empty") || file.write("GIF89a and more") == 15;
    }
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    // With no writer, an ordinary blocking open for reading would wait on this pipe without end.
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(native.constData(), 0600) == 0;
    if (kind == QLatin1String("zero"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == QLatin1String("null"))
        return QFile::link(QStringLiteral("/dev/null"), path);
    if (kind == QLatin1String("link to regular")) {
        // The link leads to a second file beside it. The text may still be in QFile's buffer when
        // the link is made; it is written out when target is destroyed on return.
        QFile target(path + QStringLiteral(".target"));
        return target.open(QIODevice::WriteOnly) && target.write("GIF89a and more") == 15 &&
               QFile::link(target.fileName(), path);
    }
    if (kind == QLatin1String("socket")) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must be shorter than the field, which leaves room for the closing zero that the
        // cleared structure supplies.
        if (fd < 0 || size_t(native.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        // bind() creates the socket's entry in the folder, and the entry stays after the
        // descriptor is closed.
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
    if (kind == QLatin1String("sparse 100 MiB")) {
        QFile file(path);
        // Growing the file without writing gives it a size of 104857600 bytes at once, with hardly
        // any disk space used.
        return file.open(QIODevice::WriteOnly) && file.resize(qint64(100) << 20);
    }
    return false;
}

// Returns the message of an EFOpenError, or an empty string when the call succeeds. Other
// exceptions pass through and are not taken for the expected refusal.
QString errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const EFOpenError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// kinds() makes one file per row in a folder of its own, reads it by full path and by bare name,
// and compares the error and the contents. growingPastTheLimit() needs a file that changes between
// opening and reading, so it works on a WorkingFile directly.
class TestFileReader : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void growingPastTheLimit();
};

void TestFileReader::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("reason"); // empty: read
    QTest::addColumn<QByteArray>("contents");

    const qint64 none = std::numeric_limits<qint64>::max();
    const qint64 mib64 = qint64(64) << 20;
    QTest::newRow("regular") << "regular" << none << QString() << QByteArray("GIF89a and more");
    QTest::newRow("empty") << "empty" << none << QString() << QByteArray();
    QTest::newRow("link to a regular file") << "link to regular" << none << QString() << QByteArray("GIF89a and more");
    // The limit itself is still allowed: 15 bytes pass with a limit of 15 and are refused with 14.
    QTest::newRow("regular, at the limit") << "regular" << qint64(15) << QString() << QByteArray("GIF89a and more");
    QTest::newRow("regular, over the limit") << "regular" << qint64(14) << "File too large" << QByteArray();
    QTest::newRow("sparse 100 MiB, 64 MiB limit") << "sparse 100 MiB" << mib64 << "File too large" << QByteArray();
    QTest::newRow("missing") << "missing" << none << "No such file or directory" << QByteArray();
    QTest::newRow("folder") << "folder" << none << "Is a directory" << QByteArray();
    QTest::newRow("named pipe without a writer") << "pipe" << none << "Not a regular file" << QByteArray();
    QTest::newRow("link to /dev/zero") << "zero" << mib64 << "Not a regular file" << QByteArray();
    QTest::newRow("link to /dev/null") << "null" << none << "Not a regular file" << QByteArray();
    // Opening a socket's entry already fails, so the reason is the system's own text and not the
    // one for a file of the wrong kind.
    QTest::newRow("socket") << "socket" << none << "No such device or address" << QByteArray();
}

void TestFileReader::kinds()
{
    QFETCH(QString, kind);
    QFETCH(qint64, limit);
    QFETCH(QString, reason);
    QFETCH(QByteArray, contents);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("1.gif"));
    if (kind != QLatin1String("missing"))
        QVERIFY2(makeFile(kind, path), qPrintable(kind));
    const QString expected =
        reason.isEmpty() ? QString()
                         : QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason);

    const int before = openDescriptors();
    QElapsedTimer clock;
    clock.start();
    QByteArray read;
    QCOMPARE(errorOf([&] { read = readWholeFile(path, limit); }), expected);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    // When the reader throws, the assignment does not happen and read stays empty, which is why
    // the failing rows expect empty contents.
    QCOMPARE(read, contents);
    // The check alone says the same, and nothing stays open either way.
    QCOMPARE(errorOf([&] { checkWorkingFile(path); }),
             reason == QLatin1String("File too large") ? QString() : expected);
    QCOMPARE(openDescriptors(), before);

    // The name is read from the working directory when it has no folder.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QString relative = errorOf([&] { readWholeFile(QStringLiteral("1.gif"), limit); });
    // The working directory belongs to the whole process. It is restored before the comparison,
    // because a failing QCOMPARE returns at once and would leave the later rows in a deleted
    // folder.
    QVERIFY(QDir::setCurrent(previous));
    // The same message is expected as for the full path, so the error must name the complete path
    // even when only "1.gif" was given.
    QCOMPARE(relative, expected);
}

void TestFileReader::growingPastTheLimit()
{
    // A pipe is refused before it is read; a regular file that grows after its size was
    // taken is held to the limit while it is read.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("1.gif"));
    QVERIFY(makeFile(QStringLiteral("regular"), path));
    WorkingFile file(path);
    // The size of 15 is under the limit of 64 used below, so a check of the size alone would let
    // the file through. After the append it holds 115 bytes, and only counting while reading can
    // refuse it.
    QCOMPARE(file.size(), qint64(15));
    QFile grow(path);
    QVERIFY(grow.open(QIODevice::Append));
    QCOMPARE(grow.write(QByteArray(100, 'x')), qint64(100));
    // Closing writes out what QFile still buffers, so the reader meets all 115 bytes.
    grow.close();
    QCOMPARE(errorOf([&] { file.readAll(64); }),
             QStringLiteral("Cannot open file \"%1\". File too large").arg(QDir::toNativeSeparators(path)));
    // The failed read must have closed the descriptor itself, since file is still in scope here.
    QCOMPARE(file.descriptor(), -1);
}

QTEST_GUILESS_MAIN(TestFileReader)
#include "tst_filereader.moc"
