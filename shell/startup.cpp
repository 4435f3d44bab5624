#include "startup.h"

#include "Unit1.h"
#include "Unit10.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"
#include "accessibility.h"
#include "application.h"
#include "backdrop.h"
#include "catalogue.h"
#include "errors.h"
#include "guard.h"
#include "kiosksettings.h"
#include "log.h"
#include "tableengine.h"
#include "windowframe.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMovie>
#include <QPointer>

#include <cxxabi.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <exception>
#include <thread>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// Until start-up ends the screens take no input; the start-up error boxes do.
class StartupInputBlocker : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            if (auto *widget = qobject_cast<QWidget *>(watched))
                return qobject_cast<Form *>(widget->window()) != nullptr;
            return false;
        default:
            return false;
        }
    }
};

StartupInputBlocker *inputBlocker = nullptr;

// The font database's first reading, on a thread of its own (see beginStartUp); whatever
// ends start-up waits for it to be through, the program's end too.
struct FontDatabaseReader {
    std::thread thread;
    ~FontDatabaseReader() { wait(); }
    void start()
    {
        if (!thread.joinable())
            thread = std::thread([] { QFontDatabase::families(); });
    }
    void wait()
    {
        if (thread.joinable())
            thread.join();
    }
};
FontDatabaseReader fontDatabaseReader;

// The price list's first showing finds the fonts of its grid and heading loaded, their glyphs
// made and the style's pieces drawn: those controls are painted once off screen while the
// animation plays, a strip at a time, so that no step holds a frame back and the scratch
// image stays small.
class PaintRehearsal
{
public:
    void begin(const QList<QWidget *> &widgets)
    {
        m_widgets.clear();
        for (QWidget *widget : widgets)
            m_widgets.append(widget);
        m_next = 0;
        m_top = 0;
    }

    // Paints the next strip; false once all are painted.
    bool paintNext()
    {
        while (m_next < m_widgets.size() && (!m_widgets[m_next] || m_top >= m_widgets[m_next]->height())) {
            ++m_next;
            m_top = 0;
        }
        if (m_next >= m_widgets.size()) {
            m_strip = QImage();
            return false;
        }
        QWidget *widget = m_widgets[m_next];
        if (m_strip.width() < widget->width())
            m_strip = QImage(widget->width(), stripHeight, QImage::Format_RGB32);
        widget->render(&m_strip, QPoint(), QRegion(0, m_top, widget->width(), stripHeight));
        m_top += stripHeight;
        return true;
    }

private:
    static constexpr int stripHeight = 64;
    QList<QPointer<QWidget>> m_widgets;
    qsizetype m_next = 0;
    int m_top = 0;
    QImage m_strip;
};

// Start-up builds Form2 ... Form12 in their order, one per step, between the frames of the
// main menu's opening animation (widgets are built on this thread only), and whatever the
// animation leaves after it. A screen's start-up failure (its creation handler, or the
// price list's table) is held and shown in the error box once the animation and the music
// are through, in the order the screens were built; a screen that cannot be built at all
// stops the building, and start-up ends with it after the boxes of the screens before it.
struct Building {
    bool fontsRegistered = false;
    // The next of screenMakers() to build.
    qsizetype next = 0;
    std::vector<std::exception_ptr> held;
    std::exception_ptr failure;
    bool described = false;
    bool rehearsing = false;
    PaintRehearsal rehearsal;
    bool trimmed = false;
    // A screen's animated picture (the bill's) shows its first frame from its creation and
    // plays once start-up has ended: a hidden picture's frames would only take the
    // building's time and memory between the animation's frames.
    QList<QPointer<QMovie>> heldMovies;
    // The held boxes shown so far, while start-up shows them; -1 before.
    int shown = -1;
    bool boxesShown = false;
};
Building building;

// The price list's table opens on a thread of its own: its failure may come while start-up
// goes on. It takes the price list's place among the held boxes while start-up has not shown
// that place yet; later, it is shown at once.
void holdPriceListFailure()
{
    const size_t place = building.held.size();
    building.held.push_back(nullptr);
    Form11->setOpenFailureHandler([place](const QString &message) {
        const std::exception_ptr failure = std::make_exception_ptr(EDatabaseError(message));
        if (!building.boxesShown && int(place) > building.shown && place < building.held.size())
            building.held[place] = failure;
        else
            guarded([&failure] { std::rethrow_exception(failure); });
    });
}

void holdMovies(QWidget *screen)
{
    const QList<QLabel *> labels = screen->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        QMovie *movie = label->movie();
        if (movie && movie->state() == QMovie::Running) {
            movie->setPaused(true);
            building.heldMovies.append(movie);
        }
    }
}

void playHeldMovies()
{
    for (const QPointer<QMovie> &movie : std::exchange(building.heldMovies, {}))
        if (movie)
            movie->setPaused(false);
}

// The screens after the main menu, in the registry's order: the catalogue's (each
// category's chooser, then its detail screen), the bill, the price list, the receipt.
const QList<ScreenMaker> &screenMakers()
{
    static const QList<ScreenMaker> makers =
        catalogueScreenMakers() + QList<ScreenMaker>{
                                      [] { return static_cast<Form *>(Form10 = new TForm10); },
                                      [] {
                                          Form11 = new TForm11;
                                          holdPriceListFailure();
                                          return static_cast<Form *>(Form11);
                                      },
                                      [] { return static_cast<Form *>(Form12 = new TForm12); },
                                  };
    return makers;
}

void buildScreen(ScreenMaker make)
{
    Form *screen = make();
    try {
        screen->loaded();
        screen->FormCreate();
    } catch (...) {
        building.held.push_back(std::current_exception());
    }
    holdMovies(screen);
    // The window manager's frame, which its first showing is placed by, is known by then.
    askForWindowManagerFrame(screen);
}

// Builds the next screen; true while more are left.
bool buildNextScreen()
{
    if (building.failure || building.next >= screenMakers().size())
        return false;
    try {
        buildScreen(screenMakers().at(building.next));
    } catch (...) {
        building.failure = std::current_exception();
        return false;
    }
    ++building.next;
    return building.next < screenMakers().size();
}

// Between the animation's frames: the salon's fonts, the screens, their names for screen
// readers, the price list's rehearsed paint, then the building's freed heap given back.
bool workBetweenFrames()
{
    if (!building.fontsRegistered) {
        fontDatabaseReader.wait();
        registerSalonFonts();
        building.fontsRegistered = true;
        return true;
    }
    if (!building.failure && building.next < screenMakers().size()) {
        buildNextScreen();
        return true;
    }
    if (building.failure)
        return false;
    if (!building.described) {
        describeScreens();
        building.described = true;
        building.rehearsing = true;
        if (Form11)
            building.rehearsal.begin(Form11->rehearsedControls());
        return true;
    }
    if (building.rehearsing) {
        building.rehearsing = building.rehearsal.paintNext();
        return true;
    }
    if (!building.trimmed) {
        building.trimmed = true;
#ifdef __GLIBC__
        // The building's scratch (freed heap in small pieces) goes back to the system before
        // the music's open takes its own.
        malloc_trim(0);
#endif
    }
    return false;
}

QString exceptionClassName()
{
    try {
        throw;
    } catch (const Exception &e) {
        return QString::fromLatin1(e.className());
    } catch (const std::exception &e) {
        int status = 0;
        char *name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
        const QString result = QString::fromLatin1(status == 0 ? name : typeid(e).name());
        free(name);
        return result;
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

QString exceptionMessage()
{
    try {
        throw;
    } catch (const Exception &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QString();
    }
}

} // namespace

namespace {

enum class Stage { NotBegun, Creating, Running, Failed };
Stage stage = Stage::NotBegun;

void showApplicationError(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (...) {
        const QString text = QStringLiteral("%1: %2").arg(exceptionClassName(), errorBoxText(exceptionMessage()));
        logEvent("error", QStringLiteral("start-up: Application Error: ") + logSafe(text));
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Error"), text, QMessageBox::Ok);
        box.setObjectName(QStringLiteral("ApplicationErrorBox"));
        box.setWindowModality(Qt::ApplicationModal);
        box.exec();
    }
}

void startRunning()
{
    // Input that came while start-up ran met the blocker and went.
    if (inputBlocker) {
        qApp->removeEventFilter(inputBlocker);
        delete inputBlocker;
        inputBlocker = nullptr;
    }
    stage = Stage::Running;
    // A close of the main screen during start-up ends the program now, as the close would
    // have had start-up been through when it came.
    if (Form::releaseMainScreenClose()) {
        QCoreApplication::exit(0);
        return;
    }
    showScreen(Form1);
    playHeldMovies();
}

// Once the main menu's creation (its animation and music) is through: what the animation
// left undone (all of it when there was none), then the held boxes in the screens' order.
void finishStartUp()
{
    if (stage != Stage::Creating)
        return;
    Form1->betweenFrames = nullptr;
    building.rehearsing = false;
    building.rehearsal = PaintRehearsal();
    fontDatabaseReader.wait();
    registerSalonFonts();
    while (buildNextScreen()) {
    }
    if (!building.described) {
        describeScreens();
        building.described = true;
    }
    for (building.shown = 0; building.shown < int(building.held.size()); ++building.shown) {
        if (const std::exception_ptr error = building.held[size_t(building.shown)])
            guarded([&error] { std::rethrow_exception(error); });
    }
    building.boxesShown = true;
    building.held.clear();
    if (building.failure) {
        stage = Stage::Failed;
        Form::releaseMainScreenClose();
        showApplicationError(std::exchange(building.failure, nullptr));
        QCoreApplication::exit(1);
        return;
    }
    startRunning();
}

} // namespace

void beginStartUp()
{
    // The font database is read before the main menu's first paint: its first use reads
    // fontconfig's whole configuration, which inside that paint would hold the animation's
    // second frame back. It is read on a thread of its own while the main menu is built (the
    // database's functions may be called from any thread; a use of it here meanwhile waits
    // for the reading), and the salon's fonts are added between the frames, quickly then.
    fontDatabaseReader.start();
    Q_INIT_RESOURCE(assets_startup);
    Q_INIT_RESOURCE(assets);
    Q_INIT_RESOURCE(assets_dense);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/kiosk.ico")));
    if (!inputBlocker) {
        inputBlocker = new StartupInputBlocker;
        qApp->installEventFilter(inputBlocker);
    }
    building = Building();
    preparePriceListEngine();
    // Full screen or windows on the desktop, as the settings file says, before any screen.
    beginKioskDisplay(QString::fromLatin1(kKioskSettingsFileName));
    stage = Stage::Creating;
    Form::holdMainScreenClose();
    Form1 = new TForm1;
    // The opening animation plays from the creation handler, then the music opens; a
    // failure of the music is shown at once, before the other screens' boxes. The other
    // screens are built between the animation's frames; start-up goes on from the event
    // loop when the main menu's creation is through.
    Form1->betweenFrames = workBetweenFrames;
    QObject::connect(Form1, &TForm1::created, qApp, finishStartUp,
                     Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    const bool created = guarded([] {
        Form1->loaded();
        Form1->FormCreate();
    });
    if (!created)
        QMetaObject::invokeMethod(qApp, finishStartUp, Qt::QueuedConnection);
}

bool startUpEnded()
{
    return stage == Stage::Running || stage == Stage::Failed;
}

bool startUpFailed()
{
    return stage == Stage::Failed;
}

void destroyScreens()
{
    fontDatabaseReader.wait();
    QList<Form *> screens = Form::screens();
    while (!screens.isEmpty())
        delete screens.takeLast();
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
    Form5 = nullptr;
    Form6 = nullptr;
    Form7 = nullptr;
    Form8 = nullptr;
    Form9 = nullptr;
    Form10 = nullptr;
    Form11 = nullptr;
    Form12 = nullptr;
    if (inputBlocker) {
        qApp->removeEventFilter(inputBlocker);
        delete inputBlocker;
        inputBlocker = nullptr;
    }
    building.heldMovies.clear();
    stage = Stage::NotBegun;
    endKioskDisplay();
}

int runKiosk()
{
    beginStartUp();
    const int code = QApplication::exec();
    destroyScreens();
    return code;
}
