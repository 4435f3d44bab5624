#include "windowanimation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegion>
#include <QThread>
#include <QWidget>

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
} // namespace

qint64 lastAnimationLength()
{
    return length;
}

const QList<qint64> &lastAnimationFrames()
{
    return frames();
}

void animateWindowFromCentre(QWidget *window, int milliseconds, const std::function<bool()> &step)
{
    const bool hadAttribute = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    const QSize full = window->size();
    frames().clear();
    length = 0;
    bool moreWork = bool(step);
    QElapsedTimer clock;
    if (milliseconds > 0) {
        // The animation's time runs from its showing of the window to its last frame, the
        // window at full size; whatever it does in between (the window's first paint, the
        // work between frames) is inside its time.
        clock.start();
        window->setMask(QRegion(full.width() / 2, full.height() / 2, 1, 1));
        window->show();
        for (;;) {
            const qint64 elapsed = clock.elapsed();
            const bool last = elapsed >= milliseconds;
            if (last) {
                window->clearMask();
            } else {
                const double part = double(elapsed) / milliseconds;
                const int w = qMax(1, int(full.width() * part));
                const int h = qMax(1, int(full.height() * part));
                window->setMask(QRegion((full.width() - w) / 2, (full.height() - h) / 2, w, h));
            }
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const qint64 frameAt = clock.nsecsElapsed();
            frames().append(frameAt);
            if (last)
                break;
            while (moreWork && clock.nsecsElapsed() - frameAt < stepWindowNs)
                moreWork = step();
            const qint64 rest = frameAt + framePeriodNs - clock.nsecsElapsed();
            if (rest > 0)
                QThread::usleep(rest / 1000);
        }
        length = clock.nsecsElapsed();
    } else {
        window->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    window->setAttribute(Qt::WA_ShowWithoutActivating, hadAttribute);
}
