// Builds the price list screen in the working directory and opens its table as start-up
// does, then prints the time the opening took and the resident memory it added.
// Output: "rows N", "open_ms T", "rss_kb K" (the growth of resident memory over the opening).
#include "Unit11.h"
#include "application.h"
#include "table.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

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
    timer.start();
    screen.loaded();
    const double ms = timer.nsecsElapsed() / 1e6;
    const long after = residentKb();
    std::printf("rows %d\nopen_ms %.2f\nrss_kb %ld\n", screen.tbl1->recordCount(), ms, after - before);
    return 0;
}
