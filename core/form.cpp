#include "form.h"

#include "backdrop.h"
#include "navigation.h"
#include "windowframe.h"

#include "pictures.h"

#include <QApplication>
#include <QCloseEvent>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace {
QList<Form *> &registry()
{
    static QList<Form *> list;
    return list;
}

bool holdingClose = false;
bool closeHeld = false;

// Fonts in the screen definitions are stored in points; the screens were designed with
// character heights in pixels at 96 dots per inch, which is what they must keep on any
// display.
void pointsToPixels(QWidget *widget)
{
    if (!widget->testAttribute(Qt::WA_SetFont))
        return;
    QFont font = widget->font();
    if (font.pointSizeF() > 0) {
        font.setPixelSize(qRound(font.pointSizeF() * 96.0 / 72.0));
        widget->setFont(font);
    }
}
} // namespace

// In full-screen mode a screen has no frame: nothing to move, resize or close it by, and
// nothing of the desktop's look around it.
Form::Form(QWidget *parent) : QWidget(parent, fullScreenMode() ? Qt::Window | Qt::FramelessWindowHint : Qt::Window)
{
    setAttribute(Qt::WA_QuitOnClose, false);
    registry().append(this);
}

Form::~Form()
{
    registry().removeOne(this);
}

const QList<Form *> &Form::screens()
{
    return registry();
}

Form *Form::mainScreen()
{
    return registry().isEmpty() ? nullptr : registry().first();
}

QSize Form::outerSize() const
{
    if (windowFlags().testFlag(Qt::FramelessWindowHint))
        return size();
    const std::optional<QMargins> frame = windowManagerFrame(this);
    return frame ? size().grownBy(*frame) : size() + designFrame();
}

void Form::finishSetup()
{
    pointsToPixels(this);
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *widget : widgets)
        pointsToPixels(widget);
    const QList<Picture *> pictures = findChildren<Picture *>();
    for (Picture *picture : pictures)
        picture->prepare();
}

void Form::closeEvent(QCloseEvent *event)
{
    if (this == mainScreen()) {
        if (holdingClose) {
            event->ignore();
            closeHeld = true;
            return;
        }
        event->accept();
        QCoreApplication::exit(0);
        return;
    }
    event->ignore();
    // The kiosk never vanishes while it runs: when this is the last screen on view, the
    // main menu returns (shown first, so that it can take the focus from this one).
    const QList<Form *> &list = registry();
    const bool lastOnView =
        std::none_of(list.begin(), list.end(), [this](const Form *f) { return f != this && f->isVisible(); });
    if (lastOnView && mainScreen())
        showScreen(mainScreen());
    hide();
}

void Form::holdMainScreenClose()
{
    holdingClose = true;
    closeHeld = false;
}

bool Form::releaseMainScreenClose()
{
    holdingClose = false;
    return std::exchange(closeHeld, false);
}

bool anyScreenVisible()
{
    const QList<Form *> &list = registry();
    return std::any_of(list.begin(), list.end(), [](const Form *f) { return f->isVisible(); });
}
