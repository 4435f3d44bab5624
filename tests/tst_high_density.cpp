// On a high-density screen (a device pixel ratio of 2): every screen keeps its layout, and
// its pictures are drawn from pixels at that density, decoded straight to the device size
// from the artwork's high-density variant.
#include "testutil.h"

#include "Unit1.h"
#include "Unit3.h"
#include "pictures.h"
#include "screens.h"
#include "startup.h"

#include <QImageReader>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

class TestHighDensity : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ratioIsTwo();
    void everyPictureAtDeviceSize();
    void layoutKept();
    void screenshots();

private:
    std::unique_ptr<KioskRun> m_kiosk;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

namespace {

QString highDensityName(const QString &resource)
{
    QString name = resource;
    return name.replace(QStringLiteral(".jpg"), QStringLiteral("@2x.jpg"));
}

// Shows each screen and each of its tab pages, as a person would see them.
void showEverything()
{
    for (Form *screen : Form::screens()) {
        showScreen(screen);
        if (auto *pages = screen->findChild<QTabWidget *>()) {
            for (int i = 0; i < pages->count(); ++i)
                pages->setCurrentIndex(i);
        }
    }
}

} // namespace

void TestHighDensity::init()
{
    m_answerer = std::make_unique<DialogAnswerer>();
    m_kiosk = std::make_unique<KioskRun>();
    verifyNoDialogs(*m_answerer);
}

void TestHighDensity::cleanup()
{
    verifyNoDialogs(*m_answerer);
    m_kiosk.reset();
    m_answerer.reset();
}

// The main menu as the display shows it: twice its size in the display's pixels, and its
// picture's own device pixels one to one (its top-left corner, where the salon's name does
// not reach), not a picture of normal density enlarged.
void TestHighDensity::ratioIsTwo()
{
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    const QImage shown = Form1->screen()->grabWindow(Form1->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), Form1->size() * 2);
    auto *img1 = control<Picture>(Form1, "img1");
    QTRY_VERIFY_WITH_TIMEOUT(img1->isDecoded(), 10000);
    const QImage own = img1->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(own.size(), img1->drawnSize() * 2);
    const QRect corner(img1->mapTo(Form1, QPoint(0, 0)) * 2, QSize(32, 32));
    QCOMPARE(shown.copy(corner), own.copy(QRect(QPoint(0, 0), corner.size())));
}

// Each picture, once shown: a pixmap of the drawn size times two in device pixels, marked
// with the ratio (so painting scales nothing), whose pixels are the high-density artwork's.
void TestHighDensity::everyPictureAtDeviceSize()
{
    showEverything();
    int checked = 0;
    for (Form *screen : Form::screens()) {
        for (Picture *picture : screen->findChildren<Picture *>()) {
            const QString what = screen->objectName() + QLatin1Char('/') + picture->objectName();
            QVERIFY2(picture->isDecoded(), qPrintable(what));
            const QPixmap pixmap = picture->pixmap();
            QCOMPARE(pixmap.devicePixelRatio(), 2.0);
            QCOMPARE(pixmap.size(), picture->drawnSize() * 2);
            QCOMPARE(pixmap.deviceIndependentSize().toSize(), picture->drawnSize());
            if (picture->isStretched())
                QCOMPARE(picture->drawnSize(), picture->size());
            const QString dense = highDensityName(picture->resource());
            QVERIFY2(QFile::exists(dense), qPrintable(what + QStringLiteral(": no ") + dense));
            QImageReader reader(dense);
            const QSize denseSize = reader.size();
            // The variant holds twice the drawn size, or as much of it as the drawing has.
            QVERIFY2(denseSize.width() > picture->drawnSize().width() ||
                         denseSize.height() > picture->drawnSize().height(),
                     qPrintable(what));
            QVERIFY(denseSize.width() <= 2 * picture->drawnSize().width());
            QVERIFY(denseSize.height() <= 2 * picture->drawnSize().height());
            if (denseSize == pixmap.size()) {
                QImage expected = reader.read().convertToFormat(QImage::Format_RGB32);
                QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_RGB32), expected);
            }
            ++checked;
        }
    }
    // Every picture the screen definitions hold (a ClickableImage is a Picture too).
    QCOMPARE(checked, controlsOfDefinitions({QStringLiteral("Picture"), QStringLiteral("ClickableImage")}).size());
}

// Positions and sizes are the designed ones, in the screen's own (device-independent) pixels.
void TestHighDensity::layoutKept()
{
    QCOMPARE(Form1->size(), QSize(1073, 728) - Form::designFrame());
    QCOMPARE(control<QWidget>(Form1, "img1")->geometry(), QRect(0, 0, 1057, 689));
    QCOMPARE(control<QWidget>(Form1, "btn7")->geometry(), QRect(64, 392, 200, 41));
    QCOMPARE(control<QWidget>(Form1, "Image2")->geometry(), QRect(144, 488, 41, 41));
    QCOMPARE(control<QWidget>(Form3, "pgc1")->geometry(), QRect(0, 0, 753, 569));
    QCOMPARE(control<QWidget>(Form3, "img3")->geometry(), QRect(8, 264, 193, 247));
    QCOMPARE(control<QWidget>(Form3, "rb11")->geometry(), QRect(208, 440, 113, 17));
    auto *title = control<QLabel>(Form1, "lbl1");
    QCOMPARE(title->font().pixelSize(), 64);
}

// Pictures at twice the density for a person to look at: the main menu and a detail screen.
void TestHighDensity::screenshots()
{
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    const QPixmap menu = Form1->grab();
    QCOMPARE(menu.devicePixelRatio(), 2.0);
    QVERIFY(!saveScreenshot(Form1, QStringLiteral("main-menu@2x")).isEmpty());
    showScreen(Form3);
    setTabPage(control<QTabWidget>(Form3, "pgc1"), control<QWidget>(Form3, "ts1"));
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    QVERIFY(!saveScreenshot(Form3, QStringLiteral("hairstyles@2x")).isEmpty());
}

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    KioskApplication app(argc, argv);
    TestHighDensity tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_high_density.moc"
