// Builds the price list screen in the working directory and opens its table as start-up
// does, then prints the time the opening took and the resident memory it added.
// Output: "rows N", "open_ms T", "rss_kb K" (the growth of resident memory over the opening).
#include "Unit11.h"
#include "application.h"
#include "table.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <ctime>

namespace {

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    KioskApplication app(argc, argv);
    TForm11 screen;
    const long before = residentKb();
    QElapsedTimer timer;
    timespec c0, c1;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);
    timer.start();
    screen.loaded();
    const double ms = timer.nsecsElapsed() / 1e6;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
    std::printf("cpu_ms %.2f\n", (c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6);
    const long after = residentKb();
    std::printf("rows %d\nopen_ms %.2f\nrss_kb %ld\n", screen.tbl1->recordCount(), ms, after - before);
    return 0;
}
