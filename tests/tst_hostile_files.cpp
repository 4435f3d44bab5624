// Working files that are not what they should be: named pipes, devices, sockets, a picture
// too large to read and pictures the decoder refuses. Each goes through the real start-up in
// a working folder of its own: the one error box it should give, the main menu on view
// within a few seconds, every other screen working, and the file left as it was.
#include "testutil.h"

#include "Unit1.h"
#include "Unit10.h"
#include "Unit11.h"
#include "Unit2.h"
#include "Unit4.h"
#include "Unit6.h"
#include "Unit8.h"
#include "data/bill/gifwriter.h"
#include "errors.h"
#include "gifpicture.h"
#include "mediaplayer.h"
#include "widgets.h"

#include <QAbstractItemView>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A start-up that hangs cannot fail a check on its own thread: this one ends the test
// program with a message when start-up has not come back in time.
class HangWatch
{
public:
    HangWatch(const char *what, int seconds)
        : m_thread([this, what, seconds] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
                  std::fprintf(stderr, "FAIL!  : start-up with %s did not come back within %d s\n", what, seconds);
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~HangWatch()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// Everything about a file that start-up could change: its kind, identity, size, times,
// link target and, for a regular file, its contents.
QString fileState(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("missing");
    QString state = QStringLiteral("mode %1 inode %2 size %3 mtime %4.%5")
                        .arg(st.st_mode, 0, 8)
                        .arg(st.st_ino)
                        .arg(st.st_size)
                        .arg(st.st_mtim.tv_sec)
                        .arg(st.st_mtim.tv_nsec);
    if (S_ISLNK(st.st_mode))
        state += QStringLiteral(" -> ") + QFile::symLinkTarget(path);
    if (S_ISREG(st.st_mode)) {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
            return QStringLiteral("unreadable");
        state += QStringLiteral(" sha256 ") + QString::fromLatin1(hash.result().toHex());
    }
    return state;
}

bool makeSocket(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(native.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

// Damages the good price list in place: cuts it short after so many bytes, or overwrites its
// second page (the rows of table "1") with bytes of no meaning.
bool damage(const QString &kind, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    if (kind.startsWith(QLatin1String("cut at ")))
        return file.resize(kind.mid(7).toLongLong());
    QByteArray noise(4096, 0);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 37 + 11) & 0xff);
    return kind == QLatin1String("page 2 overwritten") && file.size() >= 8192 && file.seek(4096) &&
           file.write(noise) == noise.size();
}

// Puts a hostile file of the given kind under the name, in place of the good one.
bool makeHostile(const QString &kind, const QString &path)
{
    if (kind.startsWith(QLatin1String("cut at ")) || kind.startsWith(QLatin1String("page ")))
        return damage(kind, path);
    QFile::remove(path);
    if (kind == QLatin1String("pipe"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
    if (kind == QLatin1String("zero") || kind == QLatin1String("null"))
        return QFile::link(QStringLiteral("/dev/") + kind, path);
    if (kind == QLatin1String("socket"))
        return makeSocket(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (kind == QLatin1String("oversized"))
        return file.resize(maxGifFileBytes + 1); // sparse: no disk is used
    GifRecipe recipe;
    if (kind == QLatin1String("gif 65535 x 65535")) {
        recipe.screenSize = QSize(65535, 65535);
    } else if (kind == QLatin1String("gif 0 x 0")) {
        recipe.size = QSize(0, 0);
    } else {
        return false;
    }
    return file.write(writeGif(recipe)) > 0;
}

void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT
private slots:
    void cleanup() { stopKiosk(); }
    void startupGoesOn_data();
    void startupGoesOn();
};

void TestHostileFiles::startupGoesOn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("box"); // %1: the file's full path

    const QString music = QStringLiteral("Could not open file \"%1\" for reading.");
    QTest::newRow("1.mp3 named pipe") << "1.mp3"
                                      << "pipe" << music;
    QTest::newRow("1.mp3 link to /dev/zero") << "1.mp3"
                                             << "zero" << music;
    QTest::newRow("1.mp3 link to /dev/null") << "1.mp3"
                                             << "null" << music;
    QTest::newRow("1.mp3 socket") << "1.mp3"
                                  << "socket" << music;

    const QString notRegular = QStringLiteral("Cannot open file \"%1\". Not a regular file.");
    QTest::newRow("1.gif named pipe") << "1.gif"
                                      << "pipe" << notRegular;
    QTest::newRow("1.gif link to /dev/zero") << "1.gif"
                                             << "zero" << notRegular;
    QTest::newRow("1.gif link to /dev/null") << "1.gif"
                                             << "null" << notRegular;
    QTest::newRow("1.gif socket") << "1.gif"
                                  << "socket"
                                  << "Cannot open file \"%1\". No such device or address.";
    QTest::newRow("1.gif one byte over 64 MiB") << "1.gif"
                                                << "oversized"
                                                << "Cannot open file \"%1\". File too large.";
    QTest::newRow("1.gif claiming 65535 x 65535") << "1.gif"
                                                  << "gif 65535 x 65535"
                                                  << "Unable to read image data.";
    QTest::newRow("1.gif claiming 0 x 0") << "1.gif"
                                          << "gif 0 x 0"
                                          << "Unable to read image data.";

    // The price list: a file that cannot be opened gives the database layer's words for it;
    // a damaged one, SQLite's first word on what its check found.
    const QString unopenable = QStringLiteral("unable to open database file.");
    QTest::newRow("tavum.mdb named pipe") << "tavum.mdb"
                                          << "pipe" << unopenable;
    QTest::newRow("tavum.mdb link to /dev/zero") << "tavum.mdb"
                                                 << "zero" << unopenable;
    QTest::newRow("tavum.mdb link to /dev/null") << "tavum.mdb"
                                                 << "null" << unopenable;
    QTest::newRow("tavum.mdb socket") << "tavum.mdb"
                                      << "socket" << unopenable;
    QTest::newRow("tavum.mdb cut at 4,097 bytes") << "tavum.mdb"
                                                  << "cut at 4097"
                                                  << "Page 2: free space corruption.";
    QTest::newRow("tavum.mdb cut at 8,191 bytes") << "tavum.mdb"
                                                  << "cut at 8191"
                                                  << "database disk image is malformed.";
    QTest::newRow("tavum.mdb page 2 overwritten") << "tavum.mdb"
                                                  << "page 2 overwritten"
                                                  << "Page 2: btreeInitPage() returns error code 11.";
}

void TestHostileFiles::startupGoesOn()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, box);

    WorkDir dir;
    const QString path = dir.file(name);
    QVERIFY2(makeHostile(kind, path), qPrintable(kind));
    const QString before = fileState(path);
    const QString expected = box.contains(QStringLiteral("%1")) ? box.arg(path) : box;

    DialogAnswerer answerer;
    QElapsedTimer clock;
    clock.start();
    {
        HangWatch watch(QTest::currentDataTag(), 60);
        startKiosk(2000); // the program's own opening animation, with the screens built beside it
    }
    const qint64 startupMs = clock.elapsed();
    qInfo("start-up took %lld ms", startupMs);
    QVERIFY2(startupMs < 10000, qPrintable(QString::number(startupMs)));

    // One box, the one for this file.
    QCOMPARE(answerer.texts(), QStringList{expected});
    const SeenDialog seen = answerer.seen().first();
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.title, applicationTitle());
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    answerer.clear();

    // The main menu takes input.
    QVERIFY(Form1->isVisible());
    QTRY_VERIFY(Form1->isActiveWindow());
    const bool musicRefused = name == QLatin1String("1.mp3");
    QCOMPARE(Form1->MediaPlayer1->isOpen(), !musicRefused);

    // Each chooser and its way back.
    const QList<QPair<const char *, Form *>> choosers{
        {"btn3", Form2}, {"btn4", Form4}, {"btn5", Form6}, {"btn6", Form8}};
    for (const auto &[button, screen] : choosers) {
        auto *menuButton = control<SpeedButton>(Form1, button);
        QVERIFY(menuButton);
        click(menuButton);
        QVERIFY2(screen->isVisible(), button);
        QVERIFY(!Form1->isVisible());
        auto *back = control<QPushButton>(screen, "btn1");
        QVERIFY(back);
        click(back);
        QVERIFY(Form1->isVisible());
        QVERIFY(!screen->isVisible());
    }

    // The bill adds up; its picture is there only when the file was good.
    auto *billButton = control<SpeedButton>(Form1, "btn7");
    QVERIFY(billButton);
    click(billButton);
    QVERIFY(Form10->isVisible());
    auto *picture = control<QLabel>(Form10, "img1");
    QVERIFY(picture);
    const bool pictureRefused = name == QLatin1String("1.gif");
    if (pictureRefused) {
        QVERIFY(!picture->movie() || picture->movie()->state() == QMovie::NotRunning);
        const QImage shot = Form10->grab().toImage();
        QCOMPARE(shot.pixelColor(180, 244), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(2, 2), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(359, 487), QColor(Qt::white));
    } else {
        QVERIFY(picture->movie());
        QCOMPARE(picture->movie()->state(), QMovie::Running);
    }
    if (kind.startsWith(QLatin1String("gif ")))
        QVERIFY(
            !saveScreenshot(Form10, QStringLiteral("bill_") + kind.mid(4).replace(QLatin1Char(' '), QLatin1Char('_')))
                 .isEmpty());
    auto *edt1 = control<QLineEdit>(Form10, "edt1");
    auto *edt3 = control<QLineEdit>(Form10, "edt3");
    auto *edt5 = control<QLineEdit>(Form10, "edt5");
    auto *add = control<QPushButton>(Form10, "btn2");
    QVERIFY(edt1 && edt3 && edt5 && add);
    edt1->setText(QStringLiteral("1900"));
    edt3->setText(QStringLiteral("2000"));
    click(add);
    QCOMPARE(edt5->text(), QStringLiteral("3900"));
    auto *toMenu = control<ClickableImage>(Form10, "Image1");
    QVERIFY(toMenu);
    click(toMenu);
    QVERIFY(Form1->isVisible());

    // The price list shows its services; where its file was refused, the six titles over
    // one empty row.
    auto *priceButton = control<SpeedButton>(Form1, "btn1");
    QVERIFY(priceButton);
    click(priceButton);
    QVERIFY(Form11->isVisible());
    auto *grid = control<QAbstractItemView>(Form11, "dbgrd1");
    QVERIFY(grid);
    const bool pricesRefused = name == QLatin1String("tavum.mdb");
    QCOMPARE(grid->model()->rowCount(), pricesRefused ? 1 : 39);
    QCOMPARE(grid->model()->columnCount(), 6);
    if (pricesRefused) {
        for (int c = 0; c < 6; ++c)
            QCOMPARE(grid->model()->index(0, c).data().toString(), QString());
        QCOMPARE(grid->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Цена(тг)"));
    }
    auto *fromPrices = control<SpeedButton>(Form11, "btn1");
    QVERIFY(fromPrices);
    click(fromPrices);
    QVERIFY(Form1->isVisible());

    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));

    // Left as it was, after the program has ended too.
    QCOMPARE(fileState(path), before);
    stopKiosk();
    QCOMPARE(fileState(path), before);
}

KIOSK_TEST_MAIN(TestHostileFiles)
#include "tst_hostile_files.moc"
