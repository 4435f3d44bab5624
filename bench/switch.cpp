// Changing screens: from the click to the moment the screen (or tab page) it shows is on view
// with its pictures painted, for every screen and every tab page, at its first showing and at
// later ones. The kiosk starts as usual, opening animation included; the clicks are the ones a
// person makes, with a pause between them as a person's.
// Output: one line per click, "switch <showing> <screen[/tab page]> <milliseconds> <pictures
// painted before they were decoded>", the showing being "first" or "later".
#include "Unit1.h"
#include "application.h"
#include "pictures.h"
#include "screens.h"
#include "startup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <cstdio>
#include <functional>

namespace {

// Watches the paints of one window: when the last one came, and whether a picture was ever
// painted before it was decoded (a blank that fills in later).
class PaintWatch : public QObject
{
public:
    QWidget *window = nullptr;
    bool painted = false;
    int undecoded = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && window) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (widget && widget->window() == window) {
                painted = true;
                if (auto *picture = qobject_cast<Picture *>(widget); picture && !picture->isDecoded())
                    ++undecoded;
            }
        }
        return false;
    }
};

PaintWatch *watch = nullptr;
QSet<QString> shownBefore;

Form *screenNamed(const QString &name)
{
    for (Form *screen : Form::screens())
        if (screen->objectName() == name)
            return screen;
    qFatal("no screen %s", qPrintable(name));
}

template <typename T> T *child(QWidget *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("no control %s in %s", qPrintable(name), qPrintable(parent->objectName()));
    return found;
}

QAbstractButton *buttonWithText(QWidget *parent, const QString &text)
{
    for (QAbstractButton *button : parent->findChildren<QAbstractButton *>())
        if (button->text() == text && button->isVisible())
            return button;
    qFatal("no button %s in %s", qPrintable(text), qPrintable(parent->objectName()));
}

// What a window shows: the screen, and a detail screen's tab page.
QString onView(QWidget *window)
{
    if (auto *pages = window->findChild<QTabWidget *>(QStringLiteral("pgc1")))
        return window->objectName() + QLatin1Char('/') + pages->currentWidget()->objectName();
    return window->objectName();
}

// Runs the click and waits until the window has painted what it shows.
void measure(QWidget *window, const std::function<void()> &click)
{
    QTest::qWait(60);
    watch->window = window;
    watch->painted = false;
    watch->undecoded = 0;
    QElapsedTimer clock;
    clock.start();
    click();
    while (!watch->painted || !window->windowHandle() || !window->windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (clock.elapsed() > 5000)
            qFatal("%s never painted", qPrintable(window->objectName()));
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    const QString what = onView(window);
    const char *showing = shownBefore.contains(what) ? "later" : "first";
    shownBefore.insert(what);
    std::printf("switch %s %s %.2f %d\n", showing, qPrintable(what), ms, watch->undecoded);
    std::fflush(stdout);
    watch->window = nullptr;
}

void clickOn(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

void pass()
{
    Form *menu = screenNamed(QStringLiteral("Form1"));
    const struct {
        const char *menuButton;
        int chooser;
    } categories[] = {{"btn3", 2}, {"btn4", 4}, {"btn5", 6}, {"btn6", 8}};
    for (const auto &category : categories) {
        Form *chooser = screenNamed(QStringLiteral("Form%1").arg(category.chooser));
        Form *detail = screenNamed(QStringLiteral("Form%1").arg(category.chooser + 1));
        auto *pages = child<QTabWidget>(detail, QStringLiteral("pgc1"));
        measure(chooser, [&] { clickOn(child<QAbstractButton>(menu, QString::fromLatin1(category.menuButton))); });
        // Each option opens the detail screen on its tab page: the first shows the screen.
        for (const char *option : {"rb1", "rb2", "rb3"}) {
            auto *rb = child<QRadioButton>(chooser, QString::fromLatin1(option));
            measure(detail, [&] { clickOn(rb); });
        }
        // The tab headers, each page in turn.
        for (int index = 0; index < pages->count(); ++index) {
            if (pages->currentIndex() == index)
                continue;
            measure(detail, [&] {
                QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
            });
        }
        // Back to the chooser, then to the menu.
        measure(chooser, [&] { clickOn(buttonWithText(pages->currentWidget(), QStringLiteral("<<"))); });
        measure(menu, [&] { clickOn(buttonWithText(chooser, QStringLiteral("Меню"))); });
    }
    Form *bill = screenNamed(QStringLiteral("Form10"));
    Form *receipt = screenNamed(QStringLiteral("Form12"));
    Form *prices = screenNamed(QStringLiteral("Form11"));
    measure(bill, [&] { clickOn(child<QAbstractButton>(menu, "btn7")); });
    measure(receipt, [&] { clickOn(buttonWithText(bill, QStringLiteral("Печать"))); });
    measure(menu, [&] { clickOn(child<QAbstractButton>(receipt, "btn2")); });
    measure(prices, [&] { clickOn(child<QAbstractButton>(menu, "btn1")); });
    measure(menu, [&] { clickOn(child<QAbstractButton>(prices, "btn1")); });
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    KioskApplication app(argc, argv, KioskApplication::SalonFonts::DuringStartUp);
    watch = new PaintWatch;
    app.installEventFilter(watch);
    shownBefore.insert(QStringLiteral("Form1")); // on view since start-up
    beginStartUp(); // with the opening animation, during which start-up prepares the screens
    if (!QTest::qWaitFor([] { return startUpEnded(); }, 120000))
        qFatal("start-up did not end");
    if (!QTest::qWaitForWindowExposed(Form1))
        qFatal("the main menu never came on view");
    pass();
    pass();
    destroyScreens();
    return 0;
}
