#include "windowanimation.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

namespace {
// A frame every 16 ms; steps may start during its first 8 ms.
constexpr qint64 framePeriodNs = 16'000'000;
constexpr qint64 stepWindowNs = 8'000'000;

QList<qint64> &frames()
{
    static QList<qint64> list;
    return list;
}
qint64 length = 0;

// Qt's X11 layer sends a window's new shape with its next flush, which comes with the next
// event from the X server or paint; a frame made on a timer has neither, and would wait for
// one. So each frame is sent at once.
void flushToDisplay()
{
    if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
        xcb_flush(x11->connection());
}

// One running animation: a single-shot timer set anew at each frame for the next frame's
// moment, so that a frame that comes late does not push the later ones back. Qt's own
// animation classes tick on the same main loop but give no place for the work between the
// frames, nor the moments at which each frame was put on view.
class FrameDriver : public QObject
{
public:
    FrameDriver(QWidget *window, int milliseconds, std::function<bool()> step, std::function<void()> finished)
        : QObject(window), m_window(window), m_milliseconds(milliseconds), m_step(std::move(step)),
          m_finished(std::move(finished)), m_full(window->size()),
          m_hadAttribute(window->testAttribute(Qt::WA_ShowWithoutActivating))
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &FrameDriver::frame);
        m_moreWork = bool(m_step);
    }

    void start()
    {
        m_window->setAttribute(Qt::WA_ShowWithoutActivating, true);
        // The animation's time runs from its showing of the window to its last frame, the
        // window at full size; whatever it does in between (the window's first paint, the
        // work between frames) is inside its time.
        m_clock.start();
        if (m_milliseconds > 0)
            m_window->setMask(QRegion(m_full.width() / 2, m_full.height() / 2, 1, 1));
        m_window->installEventFilter(this);
        m_window->show();
        m_timer.start(0);
    }

protected:
    // The window's first paint (its pictures decoded, its text laid out) comes between two
    // frames as work does; no step runs before it is through, so that the two together do
    // not hold the second frame back.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint) {
            m_painted = true;
            m_window->removeEventFilter(this);
        }
        return false;
    }

private:
    void frame()
    {
        const qint64 elapsed = m_clock.elapsed();
        const bool last = elapsed >= m_milliseconds;
        if (last) {
            if (m_milliseconds > 0)
                m_window->clearMask();
        } else {
            const double part = double(elapsed) / m_milliseconds;
            const int w = qMax(1, int(m_full.width() * part));
            const int h = qMax(1, int(m_full.height() * part));
            m_window->setMask(QRegion((m_full.width() - w) / 2, (m_full.height() - h) / 2, w, h));
        }
        flushToDisplay();
        const qint64 frameAt = m_clock.nsecsElapsed();
        if (m_milliseconds > 0)
            frames().append(frameAt);
        if (last) {
            length = m_milliseconds > 0 ? m_clock.nsecsElapsed() : 0;
            m_window->setAttribute(Qt::WA_ShowWithoutActivating, m_hadAttribute);
            const std::function<void()> finished = std::move(m_finished);
            deleteLater();
            if (finished)
                finished();
            return;
        }
        // A step starts in the frame's first half, and after the frame's first step only where
        // the half has room for it as long as the longest step so far: a long step (a screen
        // with many controls) started late would run into the next frame's time.
        for (bool first = true; m_painted && m_moreWork; first = false) {
            const qint64 at = m_clock.nsecsElapsed();
            if (at - frameAt >= stepWindowNs || (!first && at - frameAt + m_longestStep > stepWindowNs))
                break;
            m_moreWork = m_step();
            m_longestStep = qMax(m_longestStep, m_clock.nsecsElapsed() - at);
        }
        const qint64 rest = frameAt + framePeriodNs - m_clock.nsecsElapsed();
        m_timer.start(int(qMax<qint64>(0, rest / 1'000'000)));
    }

    QPointer<QWidget> m_window;
    int m_milliseconds;
    std::function<bool()> m_step;
    std::function<void()> m_finished;
    QSize m_full;
    bool m_hadAttribute;
    bool m_moreWork = false;
    bool m_painted = false;
    qint64 m_longestStep = 0;
    QElapsedTimer m_clock;
    QTimer m_timer;
};
} // namespace

qint64 lastAnimationLength()
{
    return length;
}

const QList<qint64> &lastAnimationFrames()
{
    return frames();
}

void animateWindowFromCentre(QWidget *window, int milliseconds, std::function<bool()> step,
                             std::function<void()> finished)
{
    frames().clear();
    length = 0;
    auto *driver = new FrameDriver(window, milliseconds, std::move(step), std::move(finished));
    driver->start();
}
