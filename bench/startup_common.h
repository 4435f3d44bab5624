#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>

// Waits until the window is on the screen and takes input, then prints the wall-clock
// moment (to compare with the moment the process was started) and the peak resident size.
inline void reportReady(QWidget *window)
{
    while (!window->windowHandle() || !window->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    QCoreApplication::processEvents();
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("ready_ns %lld\npeak_rss_kb %ld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec,
                usage.ru_maxrss);
    std::fflush(stdout);
}
