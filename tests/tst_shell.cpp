// The shell: start-up, the error box, the screen operations and the main menu.
#include "testutil.h"

#include "Unit1.h"
#include "Unit10.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit2.h"
#include "Unit4.h"
#include "Unit6.h"
#include "Unit8.h"
#include "errors.h"
#include "mediaplayer.h"
#include "startup.h"
#include "widgets.h"

#include <QScreen>

#include <functional>
#include <stdexcept>

// Each test makes its own WorkDir and DialogAnswerer as locals and starts the program after them.
// They are gone when the function returns, so cleanup stops the program after its working
// directory has been removed.
class TestShell : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void handlerExceptionsReachTheErrorBox_data();
    void handlerExceptionsReachTheErrorBox();

    void startupAnimatesThenCentres();
    void startupWithoutMusicFile_data();
    void startupWithoutMusicFile();
    void noWorkingFilesGivesThreeBoxesInOrder_data();
    void noWorkingFilesGivesThreeBoxesInOrder();
    void startupTakesNoInput();

    void mainMenuNavigation_data();
    void mainMenuNavigation();
    void exitEndsTheProgram();
    void firstShowCentresLaterShowsStay();
    void closingOtherScreensOnlyHides();
    void nothingVisibleBringsTheMenuBack();
    void image2StopsTheMusicOnce();
    void menuLooksAsDesigned();
    void enlargedMenuShowsItsColour();
};

// Also runs after the tests that leave no program behind: the error box test never starts one, and
// in the exit test it has already ended. stopKiosk is therefore called with nothing running, too.
void TestShell::cleanup()
{
    stopKiosk();
}

// The thrown messages have no full stop while the expected texts do: "out of paper" must appear as
// "out of paper."
void TestShell::handlerExceptionsReachTheErrorBox_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("program's exception") << 0 << QStringLiteral("'abc' is not a valid integer value.");
    QTest::newRow("standard exception") << 1 << QStringLiteral("out of paper.");
    QTest::newRow("other thrown value") << 2 << QStringLiteral("Unknown exception.");
}

namespace {

// An object whose event handler runs without the guard: a failure in it is what reaches the
// application object's last resort.
class UnguardedHandler : public QObject
{
public:
    explicit UnguardedHandler(std::function<void()> step) : m_step(std::move(step)) {}
    // Stays 0 as long as every step throws, which tells a failure that ended the handler from one
    // swallowed inside it.
    int stepsAfter = 0;

protected:
    bool event(QEvent *event) override
    {
        // Only the posted user event runs the step; other events keep QObject's own handling, so
        // nothing else can set off the exception.
        if (event->type() != QEvent::User)
            return QObject::event(event);
        m_step();
        ++stepsAfter; // runs unless the failure ends the handler
        return true;
    }

private:
    std::function<void()> m_step;
};

} // namespace

void TestShell::handlerExceptionsReachTheErrorBox()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    // Kinds 0 and 1 throw an exception object each, and the remaining kind throws a plain int,
    // which carries no message and must yield the fixed text.
    UnguardedHandler handler([kind] {
        if (kind == 0)
            throw EConvertError(QStringLiteral("'abc' is not a valid integer value"));
        if (kind == 1)
            throw std::runtime_error("out of paper");
        throw 42;
    });
    // The event comes from the main loop, as a window system's does, straight to its object:
    // between the handler and the last resort lie only frames of Qt's that own nothing. (A
    // failure thrown through a click also unwinds QApplication::notify's own copy of the
    // mouse event, some 258 bytes that Qt, built without exception support, never gives back:
    // the reason why every handler of the program runs inside the guard.)
    DialogAnswerer answerer;
    // The queue owns the posted event and deletes it, so it has to come from new. The handler
    // stays on the stack, since the waits below finish before it goes out of scope.
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
    // Runs the event loop until the box has been answered; a plain comparison would look before
    // the event is delivered.
    QTRY_COMPARE(answerer.seen().size(), 1);
    QCOMPARE(describeDialog(answerer.seen().first()), errorBox(text));
    QCOMPARE(handler.stepsAfter, 0);

    // The loop goes on: the same handler runs again.
    QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
    QTRY_COMPARE(answerer.seen().size(), 2);
    QCOMPARE(handler.stepsAfter, 0);
}

void TestShell::startupAnimatesThenCentres()
{
    WorkDir dir;
    DialogAnswerer answerer;
    // The start values are the failing ones: should the timer never fire, visibleDuring stays
    // false and musicOpenDuring true, and the test fails.
    bool visibleDuring = false;
    bool musicOpenDuring = true;
    QPoint posDuring;
    QRect maskDuring;
    // Fires inside the animation, which lets paint and timer events through.
    QTimer::singleShot(300, [&] {
        // Form1 is tested before each use because the timer may fire before the menu exists; the
        // defaults then fail the checks instead of crashing.
        visibleDuring = Form1 && Form1->isVisible();
        posDuring = Form1 ? Form1->pos() : QPoint();
        maskDuring = Form1 ? Form1->mask().boundingRect() : QRect();
        musicOpenDuring = Form1 && Form1->MediaPlayer1->isOpen();
    });
    // The timer fires 300 ms into an animation of 800 ms. The call returns after start-up has
    // ended, so the locals captured by reference are still alive when the lambda writes to them.
    startKiosk(800);
    QVERIFY(visibleDuring);
    // During the animation the window stands at its initial place; the move to the centre is
    // checked further down.
    QCOMPARE(posDuring, QPoint(142, 95));
    QVERIFY2(!maskDuring.isEmpty() && maskDuring.width() < Form1->width(), "the window grows from a part of itself");
    // One pixel of play allows for the rounding of QRect::center when a width or height is even.
    QVERIFY(qAbs(maskDuring.center().x() - Form1->rect().center().x()) <= 1);
    QVERIFY(qAbs(maskDuring.center().y() - Form1->rect().center().y()) <= 1);
    QVERIFY2(!musicOpenDuring, "the music starts after the animation");

    QVERIFY(answerer.seen().isEmpty());
    QVERIFY(Form1->MediaPlayer1->isOpen());
    // An empty mask means that the window is no longer clipped, so the animation has removed its
    // last shape.
    QVERIFY(Form1->mask().isEmpty());
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // Integer halves of what the window leaves free: a desktop of 1920 by 1080 would give (847 /
    // 2, 352 / 2) = (423, 176).
    QCOMPARE(Form1->pos(), QPoint((desktop.width() - 1073) / 2, (desktop.height() - 728) / 2));
    QTRY_VERIFY(Form1->isActiveWindow());
}

// Two ways to have no music: the file is absent, or it exists but cannot be decoded. Both must end
// in one box and a working menu.
void TestShell::startupWithoutMusicFile_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no 1.mp3") << false << QByteArray();
    QTest::newRow("1.mp3 that is not audio") << true << QByteArray("This is a note, not a song.\n");
}

void TestShell::startupWithoutMusicFile()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    // The picture and the price list are supplied, so the single box counted below can only come
    // from the music.
    WorkDir dir(WorkDir::Picture | WorkDir::PriceList);
    if (present)
        dir.write(QStringLiteral("1.mp3"), content);

    DialogAnswerer answerer;
    startKiosk();
    QCOMPARE(answerer.seen().size(), 1);
    const SeenDialog box = answerer.seen().first();
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.title, applicationTitleFor(QCoreApplication::applicationFilePath()));
    // The wording comes from the audio library and may differ between installations, so only its
    // presence is checked.
    QVERIFY2(!box.text.isEmpty(), "the audio library's message");
    QVERIFY(!Form1->MediaPlayer1->isOpen());

    // The menu then works in silence.
    QTest::mouseClick(Form1->findChild<SpeedButton *>(QStringLiteral("btn3")), Qt::LeftButton);
    QVERIFY(Form2->isVisible());
    QVERIFY(!Form1->isVisible());
    // Still one box: leaving the menu does not try the music again.
    QCOMPARE(answerer.seen().size(), 1);
}

void TestShell::noWorkingFilesGivesThreeBoxesInOrder_data()
{
    QTest::addColumn<int>("animationMs");
    QTest::newRow("without the animation") << 0;
    QTest::newRow("screens built while the animation plays") << 1000;
}

// With none of the working files, start-up reports music, picture and database in that order, and
// the menu must still appear. The timing checks apply only to the row with an animation.
void TestShell::noWorkingFilesGivesThreeBoxesInOrder()
{
    QFETCH(int, animationMs);
    WorkDir dir(0);
    DialogAnswerer answerer;
    // Near the animation's end: every screen is built by then, and no box has opened.
    int builtDuring = -1;
    // Starts as true, and builtDuring as -1, so a probe that never runs fails the checks.
    bool boxDuring = true;
    if (animationMs > 0) {
        // Four fifths of 1000 ms is 800 ms, late enough for the screens to be built and still
        // before the end.
        QTimer::singleShot(animationMs * 4 / 5, [&] {
            builtDuring = int(Form::screens().size());
            // Looks for a dialog already recorded as well as one that is open at this moment,
            // since an open box may not have been recorded yet.
            boxDuring = !answerer.seen().isEmpty() || QApplication::activeModalWidget() != nullptr;
        });
    }
    startKiosk(animationMs);
    if (animationMs > 0) {
        QCOMPARE(builtDuring, 12);
        QVERIFY2(!boxDuring, "the boxes wait for the animation's end");
    }
    const QStringList texts = answerer.texts();
    QCOMPARE(texts.size(), 3);
    // The first message is recognised by what it lacks: it names neither the picture nor the
    // database, which leaves the music.
    QVERIFY2(!texts[0].contains(QStringLiteral("1.gif")) && !texts[0].contains(QStringLiteral("tavum")),
             qPrintable(texts[0]));
    QVERIFY2(texts[1].startsWith(QStringLiteral("Cannot open file \"")) && texts[1].contains(QStringLiteral("1.gif")),
             qPrintable(texts[1]));
    QVERIFY2(!texts[2].isEmpty(), "the database's message");
    // A failed attempt to open the database must not leave a new, empty file behind.
    QVERIFY(!QFile::exists(dir.file(QStringLiteral("tavum.mdb"))));
    QVERIFY(Form1->isVisible());
}

// Clicks and keys that reach the screens while start-up runs (the animation, the building of
// the screens) do nothing; once start-up has ended the same click works.
void TestShell::startupTakesNoInput()
{
    WorkDir dir;
    DialogAnswerer answerer;
    bool clicked = false;
    QTimer::singleShot(300, [&] {
        auto *btn3 = Form1 ? Form1->findChild<SpeedButton *>(QStringLiteral("btn3")) : nullptr;
        // Leaves clicked false, so a menu that is not built in time fails the test instead of
        // letting it pass without any input.
        if (!btn3)
            return;
        QTest::mouseClick(btn3, Qt::LeftButton);
        QTest::keyClick(Form1, Qt::Key_Escape);
        clicked = true;
    });
    startKiosk(800);
    QVERIFY(clicked);
    QVERIFY(answerer.seen().isEmpty());
    QVERIFY(Form1->isVisible());
    // Checked after start-up has ended, so a click that was merely queued and delivered late would
    // show up as well.
    QVERIFY(!Form2->isVisible());
    QTest::mouseClick(Form1->findChild<SpeedButton *>(QStringLiteral("btn3")), Qt::LeftButton);
    QVERIFY(Form2->isVisible());
}

// The target is the object name of the screen, which the test looks up in Form::screens().
void TestShell::mainMenuNavigation_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("target");
    QTest::newRow("hairstyles") << "btn3"
                                << "Прически"
                                << "Form2";
    QTest::newRow("manicure") << "btn4"
                              << "Маникюр"
                              << "Form4";
    QTest::newRow("massage") << "btn5"
                             << "Массаж"
                             << "Form6";
    QTest::newRow("cosmetology") << "btn6"
                                 << "Косметолог"
                                 << "Form8";
    QTest::newRow("bill") << "btn7"
                          << "Счет"
                          << "Form10";
    QTest::newRow("price list") << "btn1"
                                << "Прайс"
                                << "Form11";
}

void TestShell::mainMenuNavigation()
{
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, target);
    WorkDir dir;
    startKiosk();
    // This local hides the control helper of the test utilities for the rest of the function.
    auto *control = Form1->findChild<SpeedButton *>(button);
    QVERIFY(control);
    QCOMPARE(control->text(), caption);
    // A button that takes no focus leaves the keyboard focus where it was when clicked.
    QCOMPARE(control->focusPolicy(), Qt::NoFocus);

    QTest::mouseClick(control, Qt::LeftButton);
    Form *shown = nullptr;
    for (Form *screen : Form::screens())
        if (screen->objectName() == target)
            shown = screen;
    // Stops here when no screen bears the name; the next line would otherwise call through a null
    // pointer.
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    QVERIFY(!Form1->isVisible());
    QTRY_VERIFY(shown->isActiveWindow());
    // Counts over all screens, so a third screen left open is caught even though the target is
    // shown and the menu hidden.
    int visible = 0;
    for (Form *screen : Form::screens())
        visible += screen->isVisible() ? 1 : 0;
    QCOMPARE(visible, 1);
}

// Runs the real main loop through runKiosk and ends it from inside with the menu's exit button,
// checking the exit code and the order in which the screens are destroyed.
void TestShell::exitEndsTheProgram()
{
    WorkDir dir;
    // runKiosk is given no duration here, so the animation is switched off through the static
    // member.
    TForm1::animationMs = 0;
    QStringList destroyed;
    // Acts once start-up is over and the loop runs.
    QTimer poll;
    poll.start(20);
    connect(&poll, &QTimer::timeout, [&] {
        // Polls again until start-up is over. Form12 is tested first, so Form1 is not touched
        // while the screens are still missing.
        if (!Form12 || !Form1->shownBefore())
            return;
        // Stopped before anything else, so that the steps below run once even if they let further
        // events through.
        poll.stop();
        for (Form *screen : Form::screens()) {
            // The name is taken now and kept by value: when destroyed is emitted, the object is
            // already in QObject's destructor.
            const QString name = screen->objectName();
            connect(screen, &QObject::destroyed, [&destroyed, name] { destroyed << name; });
        }
        // Another screen on view does not hold the program back.
        showScreen(Form10);
        QTest::mouseClick(Form1->findChild<SpeedButton *>(QStringLiteral("btn2")), Qt::LeftButton);
    });
    // Blocks until the program ends; poll and destroyed belong to this function and so outlive the
    // lambdas that use them.
    const int code = runKiosk();
    QCOMPARE(code, 0);
    // The screens must go from Form12 down to Form1.
    QCOMPARE(destroyed, (QStringList{"Form12", "Form11", "Form10", "Form9", "Form8", "Form7", "Form6", "Form5", "Form4",
                                     "Form3", "Form2", "Form1"}));
    QVERIFY(Form::screens().isEmpty());
}

void TestShell::firstShowCentresLaterShowsStay()
{
    WorkDir dir;
    startKiosk();
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // Makes sure that the show below really is the first one, because centring happens just once.
    QVERIFY(!Form10->shownBefore());
    showScreen(Form10);
    QCOMPARE(Form10->outerSize(), QSize(613, 532));
    // The centring uses the size with the frame: on a desktop of 1920 by 1080 the window would
    // stand at (653, 274).
    QCOMPARE(Form10->pos(), QPoint((desktop.width() - 613) / 2, (desktop.height() - 532) / 2));

    Form10->move(40, 60);
    // Position and size are both changed, so the second show has to leave each of them alone.
    Form10->resize(500, 400);
    hideScreen(Form10);
    showScreen(Form10);
    QCOMPARE(Form10->pos(), QPoint(40, 60));
    QCOMPARE(Form10->size(), QSize(500, 400));
}

void TestShell::closingOtherScreensOnlyHides()
{
    WorkDir dir;
    startKiosk();
    QTest::mouseClick(Form1->findChild<SpeedButton *>(QStringLiteral("btn7")), Qt::LeftButton);
    showScreen(Form11);
    // close() returns false when the window refuses the close event; the screen hides all the same
    // and stays available for the next show.
    QVERIFY(Form10->close() == false);
    QVERIFY(!Form10->isVisible());
    QVERIFY(Form11->isVisible());
    // Form11 is still visible, so the rule that brings the menu back must not apply yet.
    QVERIFY2(!Form1->isVisible(), "another screen is still on view");
}

void TestShell::nothingVisibleBringsTheMenuBack()
{
    WorkDir dir;
    startKiosk();
    QTest::mouseClick(Form1->findChild<SpeedButton *>(QStringLiteral("btn4")), Qt::LeftButton);
    QVERIFY(Form4->isVisible());
    QTRY_VERIFY(Form4->isActiveWindow());
    // Form4 is the one visible screen, so closing it leaves none and the menu has to return and
    // become active.
    Form4->close();
    QVERIFY(!Form4->isVisible());
    QVERIFY(Form1->isVisible());
    QTRY_VERIFY(Form1->isActiveWindow());
}

void TestShell::image2StopsTheMusicOnce()
{
    WorkDir dir;
    startKiosk();
    QVERIFY(Form1->MediaPlayer1->isOpen());
    // Playback may begin a moment after the file is opened, hence the wait.
    QTRY_VERIFY(Form1->MediaPlayer1->isPlaying());
    auto *image = Form1->findChild<ClickableImage *>(QStringLiteral("Image2"));
    QVERIFY(image);
    QTest::mouseClick(image, Qt::LeftButton);
    QVERIFY(!Form1->MediaPlayer1->isOpen());
    // The second click must change nothing: the image stops the music and is no switch that turns
    // it on again.
    QTest::mouseClick(image, Qt::LeftButton);
    QVERIFY(!Form1->MediaPlayer1->isOpen());

    // Coming back to the menu does not bring the music back.
    QTest::mouseClick(Form1->findChild<SpeedButton *>(QStringLiteral("btn5")), Qt::LeftButton);
    // The menu is shown before Form6 is hidden, so there is no moment without a visible screen.
    showScreen(Form1);
    hideScreen(Form6);
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form1->MediaPlayer1->isOpen());
}

void TestShell::menuLooksAsDesigned()
{
    WorkDir dir;
    startKiosk();
    QCOMPARE(Form1->windowTitle(), QStringLiteral("ЛАВЕНТИРА"));
    // 1073 by 728 is the size with the design frame, while size() measures the inside alone, so
    // the frame is subtracted.
    QCOMPARE(Form1->size(), QSize(1073, 728) - Form::designFrame());
    QCOMPARE(Form1->palette().color(QPalette::Window), QColor(39, 0, 79));
    auto *title = Form1->findChild<QLabel *>(QStringLiteral("lbl1"));
    QCOMPARE(title->text(), QStringLiteral("Салон красоты \"ЛАВЕНТИРА\""));
    // Fonts are checked in pixels, which do not depend on the screen's resolution as point sizes
    // do.
    QCOMPARE(title->font().pixelSize(), 64);
    // QFontInfo reports the font actually used, not the one requested, so this also fails when the
    // family is not installed.
    QCOMPARE(QFontInfo(title->font()).family(), QStringLiteral("Liberation Serif"));
    auto *btn7 = Form1->findChild<SpeedButton *>(QStringLiteral("btn7"));
    QCOMPARE(btn7->font().pixelSize(), 21);
    QCOMPARE(btn7->geometry(), QRect(64, 392, 200, 41));
    auto *btn3 = Form1->findChild<SpeedButton *>(QStringLiteral("btn3"));
    QCOMPARE(btn3->font().pixelSize(), 24);
    QCOMPARE(btn3->palette().color(QPalette::ButtonText), QColor(192, 192, 192));
    QCOMPARE(QFontInfo(Form10->font()).family(), QStringLiteral("Tahoma"));
    QCOMPARE(Form10->font().pixelSize(), 11);
    auto *background = Form1->findChild<QLabel *>(QStringLiteral("img1"));
    QCOMPARE(background->pixmap().size(), QSize(1057, 689));
    saveScreenshot(Form1, QStringLiteral("form1-main-menu"));
    QTest::mouseMove(btn7);
    // The hover state follows from events still to be processed, so the screenshot waits for it.
    QTRY_VERIFY(btn7->underMouse());
    saveScreenshot(Form1, QStringLiteral("form1-main-menu-hover"));
}

// The design has fixed positions: in a larger window the button and the picture stay put, and the
// new area shows the window colour.
void TestShell::enlargedMenuShowsItsColour()
{
    WorkDir dir;
    startKiosk();
    auto *btn3 = Form1->findChild<SpeedButton *>(QStringLiteral("btn3"));
    const QRect before = btn3->geometry();
    Form1->resize(1400, 900);
    // The window system may apply the new size later, so the geometry is compared only once it has
    // arrived.
    QTRY_COMPARE(Form1->size(), QSize(1400, 900));
    QCOMPARE(btn3->geometry(), before);
    QCOMPARE(Form1->findChild<QLabel *>(QStringLiteral("img1"))->geometry(), QRect(0, 0, 1057, 689));
    const QImage shown = Form1->grab().toImage();
    // The picture ends at x = 1057 and y = 689. The point (1300, 850) lies beyond both edges, and
    // (1065, 100) just right of it, so a stretched picture would cover at least one of them.
    QCOMPARE(shown.pixelColor(1300, 850), QColor(39, 0, 79));
    QCOMPARE(shown.pixelColor(1065, 100), QColor(39, 0, 79));
}

KIOSK_TEST_MAIN(TestShell)
#include "tst_shell.moc"
