// The bill screen's picture: "1.gif" read once at start-up, checked by the GIF reader,
// stretched over img1 and animated; every way the file can be wrong.
#include "testutil.h"

#include "Unit1.h"
#include "Unit10.h"
#include "data/bill/gifwriter.h"
#include "errors.h"
#include "gifpicture.h"
#include "widgets.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Three frames, each of one colour, with the given delays.
GifRecipe threeColours(QList<int> delaysCs, int loop)
{
    // One entry per frame stands for a frame filled with that palette colour;
    // animatesStretchedFromMemory() sees entries 0, 1 and 2 as red, green and blue. Delays are in
    // hundredths of a second, so {4, 8, 16} is read back as 40, 80 and 160 ms.
    GifRecipe recipe;
    recipe.size = QSize(24, 32);
    recipe.frames = {{0}, {1}, {2}};
    recipe.delaysCs = std::move(delaysCs);
    recipe.loop = loop;
    return recipe;
}

// Everything the reader has to walk: loop block, comment, local colour table, two frames.
QByteArray richGif()
{
    GifRecipe recipe;
    recipe.size = QSize(20, 15);
    recipe.frames = {stripes(recipe.size, 4), {3}};
    recipe.delaysCs = {10, 20};
    recipe.loop = 0;
    // A GIF data sub-block gives its length in one byte, so it holds at most 255 bytes. 300 bytes
    // cannot fit in one, and the reader has to follow a chain of sub-blocks to get past the
    // comment.
    recipe.comment = QByteArray(300, 'c');
    recipe.localTableOnSecondFrame = true;
    return writeGif(recipe);
}

// Gives the message of the EInvalidGraphic that the reader throws, or an empty string when the
// reader accepts the bytes. An exception of another type is not caught here and so fails the test.
QString readerError(const QByteArray &bytes)
{
    try {
        readGifStructure(bytes);
    } catch (const EInvalidGraphic &e) {
        return e.message();
    }
    return QString();
}

// grab() renders the widget with its children, so a pixel shows what covers that spot, whichever
// child drew it. The position is in the widget's own coordinates, which match the image's pixels
// at a device pixel ratio of 1.
QColor colourAt(QWidget *widget, const QPoint &at)
{
    return widget->grab().toImage().pixelColor(at);
}

// Looks through the links in /proc/self/fd, one per descriptor this process holds, so it works on
// Linux. The path must still exist when this is called: canonicalFilePath() is empty for a missing
// file and there would be nothing to compare with.
bool fileIsOpen(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    const QFileInfoList fds = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files);
    for (const QFileInfo &fd : fds)
        if (fd.symLinkTarget() == target)
            return true;
    return false;
}

} // namespace

class TestBillPicture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void readerFindsFramesDelaysAndLoop_data();
    void readerFindsFramesDelaysAndLoop();
    void readerRejects_data();
    void readerRejects();
    void cutShortAnywhereIsPrematureEnd();

    void startupWithBadPicture_data();
    void startupWithBadPicture();
    void animatesStretchedFromMemory();
    void playsAsOftenAsTheLoopSettingSays_data();
    void playsAsOftenAsTheLoopSettingSays();

private:
    // Filled once by initTestCase() and then only read: startupWithBadPicture() takes these texts
    // away from what it saw, and animatesStretchedFromMemory() expects exactly these.
    QStringList m_baselineBoxes; // the start-up boxes when "1.gif" is good
};

// Runs before the other tests and starts the kiosk with a good picture, so that whatever boxes
// appear belong to the rest of the start-up. The last check keeps a picture error out of this
// list; otherwise subtracting the list later would hide the very box under test.
void TestBillPicture::initTestCase()
{
    WorkDir dir(WorkDir::Music | WorkDir::PriceList);
    dir.write(QStringLiteral("1.gif"), richGif());
    DialogAnswerer answerer;
    startKiosk();
    m_baselineBoxes = answerer.texts();
    stopKiosk();
    for (const QString &text : std::as_const(m_baselineBoxes))
        QVERIFY2(!text.contains(QStringLiteral("GIF")) && !text.contains(QStringLiteral("1.gif")), qPrintable(text));
}

// Runs after each test function and each data row, also when a failed check has left the test
// early. By then the test's own WorkDir and DialogAnswerer are gone. The reader tests start no
// kiosk, so stopKiosk() has to cope with none running.
void TestBillPicture::cleanup()
{
    stopKiosk();
}

void TestBillPicture::readerFindsFramesDelaysAndLoop_data()
{
    QTest::addColumn<QByteArray>("gif");
    QTest::addColumn<int>("frames");
    QTest::addColumn<QList<int>>("delaysMs");
    QTest::addColumn<int>("loop");

    GifRecipe still;
    // The default recipe is one frame without delay or loop block. The reader's loop count is -1
    // when there is no loop block, 0 for endless, and otherwise the number in the file.
    QTest::newRow("still picture, no loop block") << writeGif(still) << 1 << QList<int>{0} << -1;
    QTest::newRow("three frames, endless")
        << writeGif(threeColours({4, 8, 16}, 0)) << 3 << QList<int>{40, 80, 160} << 0;
    QTest::newRow("two frames, endless, comment and local table") << richGif() << 2 << QList<int>{100, 200} << 0;
    GifRecipe looped = threeColours({2, 3, 2}, 3);
    QTest::newRow("loop setting 3") << writeGif(looped) << 3 << QList<int>{20, 30, 20} << 3;
}

void TestBillPicture::readerFindsFramesDelaysAndLoop()
{
    QFETCH(QByteArray, gif);
    QFETCH(int, frames);
    QFETCH(QList<int>, delaysMs);
    QFETCH(int, loop);

    const GifInfo info = readGifStructure(gif);
    QCOMPARE(info.frameCount, frames);
    QCOMPARE(info.delays, delaysMs);
    QCOMPARE(info.loopCount, loop);

    // The toolkit's decoder reads the same file the same way.
    QBuffer buffer(&gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QCOMPARE(reader.imageCount(), frames);
    // Qt counts loops differently: -1 is endless and 0 means no repeat. So the reader's 0 becomes
    // -1, its -1 becomes 0, and 3 stays 3.
    QCOMPARE(reader.loopCount(), loop == 0 ? -1 : (loop < 0 ? 0 : loop));
    QCOMPARE(info.screenSize, reader.size());
    for (int f = 0; f < frames; ++f) {
        // The frame has to be read before its delay is asked for, because nextImageDelay() refers
        // to the frame last read. Reading also proves that the toolkit can decode every frame the
        // reader counted.
        QVERIFY(!reader.read().isNull());
        // (The decoder stretches delays under 20 ms, which some encoders write for "none".)
        if (delaysMs.at(f) >= 20)
            QCOMPARE(reader.nextImageDelay(), delaysMs.at(f));
    }
}

void TestBillPicture::readerRejects_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    const QString signature = QStringLiteral("Invalid GIF signature");
    const QString premature = QStringLiteral("Premature end of data");
    QByteArray png;
    {
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        // The pixels are left unset on purpose of no one reading them: the file is refused at its
        // first bytes. The inner scope closes the buffer before the array goes into the table.
        QImage(8, 8, QImage::Format_RGB32).save(&out, "PNG");
    }
    QTest::newRow("a PNG") << png << signature;
    QTest::newRow("text") << QByteArray("Hello, this is not a picture.\n") << signature;
    QTest::newRow("lower-case signature") << writeGif(GifRecipe()).replace(0, 3, "gif") << signature;
    // A wrong byte counts before a missing one. "GX" already differs from "GIF" at its second byte
    // and is a bad signature, while "GI" further down is a correct beginning that stops too soon.
    QTest::newRow("two bytes, wrong") << QByteArray("GX") << signature;
    QTest::newRow("version 90a") << writeGif(GifRecipe()).replace(3, 3, "90a") << "Unsupported GIF version";
    QByteArray unknown = writeGif(GifRecipe());
    // The offset is 6 bytes of header, 7 of screen descriptor and 128 colours of 3 bytes, 6 + 7 +
    // 384 = 397. A recipe with another table size would put this byte somewhere else.
    unknown[6 + 7 + 128 * 3] = char(0x99); // the first block after the colour table
    QTest::newRow("unknown block") << unknown << "Unknown GIF block type";
    QTest::newRow("empty file") << QByteArray() << premature;
    QTest::newRow("two bytes of a signature") << QByteArray("GI") << premature;
    QTest::newRow("header only") << QByteArray("GIF89a") << premature;
    QTest::newRow("no trailer") << writeGif(GifRecipe()).chopped(1) << premature;
}

void TestBillPicture::readerRejects()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QCOMPARE(readerError(bytes), message);
}

void TestBillPicture::cutShortAnywhereIsPrematureEnd()
{
    const QByteArray gif = richGif();
    QCOMPARE(readerError(gif), QString());
    // Cutting at every length from 0 to one byte short of the end puts a cut inside every kind of
    // block richGif() holds. The check of the whole file above comes first, so a failure here is
    // due to the cut and not to the sample.
    for (qsizetype length = 0; length < gif.size(); ++length) {
        const QString error = readerError(gif.left(length));
        if (error != QStringLiteral("Premature end of data"))
            QFAIL(qPrintable(QStringLiteral("cut at %1 of %2: '%3'").arg(length).arg(gif.size()).arg(error)));
    }
    // Bytes after the trailer are not read.
    QCOMPARE(readerError(gif + QByteArray("trailing junk")), QString());
}

void TestBillPicture::startupWithBadPicture_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("boxText");

    QTest::newRow("missing") << "missing" << QByteArray() << "Cannot open file \"%1\". No such file or directory.";
    QTest::newRow("a folder named 1.gif") << "folder" << QByteArray() << "Cannot open file \"%1\". Is a directory.";
    QTest::newRow("not a GIF") << "file" << QByteArray("Not a GIF, a text file.\n") << "Invalid GIF signature.";
    QTest::newRow("cut short") << "file" << richGif().left(richGif().size() / 2) << "Premature end of data.";
    QTest::newRow("empty") << "file" << QByteArray() << "Premature end of data.";
}

void TestBillPicture::startupWithBadPicture()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, boxText);

    WorkDir dir(WorkDir::Music | WorkDir::PriceList);
    if (kind == QLatin1String("file"))
        dir.write(QStringLiteral("1.gif"), bytes);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("1.gif")));
    // Only the two messages about opening the file carry "%1", which becomes the full path of
    // "1.gif" in this run's folder. The others are taken as they are, since arg() on a text
    // without a place marker prints a warning.
    const QString expected =
        boxText.contains(QStringLiteral("%1")) ? boxText.arg(dir.file(QStringLiteral("1.gif"))) : boxText;

    DialogAnswerer answerer;
    startKiosk();
    QStringList extra = answerer.texts();
    // removeOne() takes away one occurrence per baseline text, so a box that came up twice leaves
    // its second copy behind. What remains must be the picture's box alone, shown once.
    for (const QString &text : std::as_const(m_baselineBoxes))
        extra.removeOne(text);
    QCOMPARE(extra, QStringList{expected});
    for (const SeenDialog &box : answerer.seen()) {
        if (box.text == expected) {
            QCOMPARE(box.title, applicationTitle());
            QCOMPARE(box.icon, QMessageBox::Critical);
            QCOMPARE(box.buttons, QStringList{QStringLiteral("OK")});
        }
    }

    // The bill screen works with a white, empty picture area.
    answerer.clear();
    QTest::mouseClick(control<SpeedButton>(Form1, "btn7"), Qt::LeftButton);
    QVERIFY(Form10->isVisible());
    QVERIFY(!control<QLabel>(Form10, "img1")->movie() ||
            control<QLabel>(Form10, "img1")->movie()->state() == QMovie::NotRunning);
    // With the picture area 361 by 489, (180, 244) is its middle and (2, 2) is near its corner.
    QCOMPARE(colourAt(Form10, QPoint(180, 244)), QColor(Qt::white));
    QCOMPARE(colourAt(Form10, QPoint(2, 2)), QColor(Qt::white));
    control<QLineEdit>(Form10, "edt1")->setText(QStringLiteral("1900"));
    control<QLineEdit>(Form10, "edt3")->setText(QStringLiteral("2000"));
    QTest::mouseClick(control<QPushButton>(Form10, "btn2"), Qt::LeftButton);
    QCOMPARE(control<QLineEdit>(Form10, "edt5")->text(), QStringLiteral("3900"));
    // The list was cleared after start-up, so this proves that showing the bill and adding 1900
    // and 2000 raised no further box.
    QVERIFY(answerer.seen().isEmpty());
    // currentDataTag() is a plain char pointer; the byte array on the right makes this a
    // comparison of the text and not of addresses.
    if (QTest::currentDataTag() == QByteArrayLiteral("not a GIF"))
        saveScreenshot(Form10, QStringLiteral("bill_without_picture"));
}

void TestBillPicture::animatesStretchedFromMemory()
{
    WorkDir dir(WorkDir::Music | WorkDir::PriceList);
    const QList<int> delaysMs{40, 80, 160};
    dir.write(QStringLiteral("1.gif"), writeGif(threeColours({4, 8, 16}, 0)));
    DialogAnswerer answerer;
    startKiosk();
    QCOMPARE(answerer.texts(), m_baselineBoxes);

    // Read once and closed: the animation goes on from memory after the file is gone.
    QVERIFY(!fileIsOpen(dir.file(QStringLiteral("1.gif"))));
    QVERIFY(QFile::remove(dir.file(QStringLiteral("1.gif"))));
    // A picture that loops for ever starts when the bill is first shown, so its first
    // frame too comes from memory.
    showScreen(Form10);

    QMovie *movie = control<QLabel>(Form10, "img1")->movie();
    QVERIFY(movie);
    QCOMPARE(movie->frameCount(), 3);
    QCOMPARE(movie->loopCount(), -1);
    QCOMPARE(movie->scaledSize(), QSize(361, 489));
    QCOMPARE(movie->currentPixmap().size(), QSize(361, 489));
    QCOMPARE(control<QLabel>(Form10, "img1")->geometry(), QRect(0, 0, 361, 489));

    QList<int> frames;
    QList<qint64> times;
    QElapsedTimer clock;
    clock.start();
    connect(movie, &QMovie::frameChanged, this, [&](int frame) {
        frames << frame;
        times << clock.elapsed();
    });
    // Eight changes give seven intervals, enough to go round the three frames twice and see the
    // wrap from frame 2 to frame 0.
    QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 8, 10000);
    QCOMPARE(movie->state(), QMovie::Running);
    for (qsizetype i = 1; i < frames.size(); ++i) {
        QCOMPARE(frames.at(i), (frames.at(i - 1) + 1) % 3);
        // Each frame stays for at least its own delay (timers may be late, never early).
        const int delay = delaysMs.at(frames.at(i - 1));
        // A tenth is allowed for timer rounding: the least accepted times are 36, 72 and 144 ms
        // for delays of 40, 80 and 160. There is no upper limit, as a busy machine may be late.
        QVERIFY2(times.at(i) - times.at(i - 1) >= delay * 9 / 10,
                 qPrintable(
                     QStringLiteral("frame %1 shown %2 ms").arg(frames.at(i - 1)).arg(times.at(i) - times.at(i - 1))));
    }

    // What a person sees: the whole area in the current frame's colour.
    movie->setPaused(true);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    const QColor now = colours[movie->currentFrameNumber()];
    QCOMPARE(colourAt(Form10, QPoint(0, 0)), now);
    QCOMPARE(colourAt(Form10, QPoint(360, 488)), now);
    QCOMPARE(colourAt(Form10, QPoint(361, 488)), QColor(Qt::white));
    QVERIFY(answerer.seen().size() == m_baselineBoxes.size());
}

void TestBillPicture::playsAsOftenAsTheLoopSettingSays_data()
{
    QTest::addColumn<int>("loop");
    QTest::addColumn<QList<int>>("framesAfterTheFirst");
    QTest::newRow("no loop block: once") << -1 << QList<int>{1, 2};
    QTest::newRow("loop setting 1: once") << 1 << QList<int>{1, 2};
    // Two plays show 0, 1, 2, 0, 1, 2. The first 0 is already on view before the test listens,
    // which leaves five changes.
    QTest::newRow("loop setting 2: twice") << 2 << QList<int>{1, 2, 0, 1, 2};
    QTest::newRow("loop setting 3: three times") << 3 << QList<int>{1, 2, 0, 1, 2, 0, 1, 2};
}

void TestBillPicture::playsAsOftenAsTheLoopSettingSays()
{
    QFETCH(int, loop);
    QFETCH(QList<int>, framesAfterTheFirst);

    WorkDir dir(WorkDir::Music | WorkDir::PriceList);
    // The first frame stays long enough for the test to listen from its first change on.
    dir.write(QStringLiteral("1.gif"), writeGif(threeColours({100, 5, 5}, loop)));
    DialogAnswerer answerer;
    startKiosk();
    QMovie *movie = control<QLabel>(Form10, "img1")->movie();
    QVERIFY(movie);
    // Frame 0 must still be current when the connection is made, or the list would lack its
    // beginning. Its delay of 100 hundredths gives the test one second for that.
    QCOMPARE(movie->currentFrameNumber(), 0);
    QList<int> frames;
    connect(movie, &QMovie::frameChanged, this, [&](int frame) { frames << frame; });

    QTRY_COMPARE_WITH_TIMEOUT(movie->state(), QMovie::NotRunning, 10000);
    QCOMPARE(frames, framesAfterTheFirst);
    // Every 0 in the list begins a further play, and the first play's 0 is not in it, hence the
    // added one: for loop setting 3 the list has two zeros, so three plays.
    QCOMPARE(Form10->picture.playsDone(), framesAfterTheFirst.count(0) + 1);
    // The later frames last 50 ms, so an unwanted further play would show itself well within 300
    // ms.
    QTest::qWait(300);
    QCOMPARE(frames, framesAfterTheFirst);
    // It stops on its last frame.
    showScreen(Form10);
    QCOMPARE(colourAt(Form10, QPoint(100, 100)), QColor(Qt::blue));
}

KIOSK_TEST_MAIN(TestBillPicture)
#include "tst_bill_picture.moc"
