#include "windowanimation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegion>
#include <QThread>
#include <QWidget>

void animateWindowFromCentre(QWidget *window, int milliseconds)
{
    const bool hadAttribute = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    const QSize full = window->size();
    QElapsedTimer clock;
    if (milliseconds > 0) {
        window->setMask(QRegion(full.width() / 2, full.height() / 2, 1, 1));
        window->show();
        clock.start();
        for (qint64 elapsed = 0; elapsed < milliseconds; elapsed = clock.elapsed()) {
            const double part = double(elapsed) / milliseconds;
            const int w = qMax(1, int(full.width() * part));
            const int h = qMax(1, int(full.height() * part));
            window->setMask(QRegion((full.width() - w) / 2, (full.height() - h) / 2, w, h));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QThread::msleep(10);
        }
        window->clearMask();
    } else {
        window->show();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    window->setAttribute(Qt::WA_ShowWithoutActivating, hadAttribute);
}
