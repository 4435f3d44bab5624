// Builds the price list screen in the working directory and opens its table as start-up
// does, then prints the time the opening took (on the clock and on the processor, which a
// loaded machine disturbs less) and the resident memory it added; then the time that the
// file's check alone takes, on a connection of its own.
// Output: "rows N", "open_ms T", "block_ms B" (the screen thread's part of it), "cpu_ms C",
// "rss_kb K", "check_ms Q". With --plain, the same for Qt's own QSqlTableModel over the file in
// a QTableView, as the baseline: "rows N", "open_ms T", "rss_kb K"; with --plain HOST DATABASE,
// the same over a PostgreSQL server.
#include "Unit11.h"
#include "application.h"
#include "sqliteengine.h"
#include "table.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlTableModel>
#include <QTableView>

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

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

// Qt's own table model over the file, shown in a plain view: it reads the rows the view needs.
// Over a server (host and database given), through Qt's PostgreSQL driver.
int plainModel(const char *host = nullptr, const char *database = nullptr)
{
    const long before = residentKb();
    QElapsedTimer timer;
    timer.start();
    QSqlDatabase db =
        QSqlDatabase::addDatabase(host ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), QStringLiteral("plain"));
    if (host) {
        db.setHostName(QString::fromLocal8Bit(host));
        db.setDatabaseName(QString::fromLocal8Bit(database));
        db.setUserName(QStringLiteral("kiosk"));
    } else {
        db.setDatabaseName(QStringLiteral("tavum.mdb"));
    }
    if (!db.open())
        return 1;
    int rows = 0;
    {
        QSqlTableModel model(nullptr, db);
        model.setTable(QStringLiteral("1"));
        model.select();
        QTableView view;
        view.setModel(&model);
        view.resize(729, 433);
        view.show();
        QCoreApplication::processEvents();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        rows = model.rowCount();
        std::printf("rows %d\nopen_ms %.2f\nrss_kb %ld\n", rows, ms, residentKb() - before);
    }
    return 0;
}

int main(int argc, char **argv)
{
    KioskApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--plain") == 0)
        return argc > 3 ? plainModel(argv[2], argv[3]) : plainModel();
    TForm11 screen;
    const long before = residentKb();
    QElapsedTimer timer;
    const double cpuBefore = cpuMs();
    timer.start();
    screen.loaded();
    const double blockMs = double(timer.nsecsElapsed()) / 1e6;
    {
        QEventLoop loop;
        QObject::connect(screen.tbl1, &Table::opened, &loop, &QEventLoop::quit);
        QObject::connect(screen.tbl1, &Table::openFailed, &loop, &QEventLoop::quit);
        if (screen.tbl1->isOpening())
            loop.exec();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const double cpu = cpuMs() - cpuBefore;
    const long after = residentKb();
    std::printf("rows %d\nopen_ms %.2f\nblock_ms %.2f\ncpu_ms %.2f\nrss_kb %ld\n", screen.tbl1->recordCount(), ms,
                blockMs, cpu, after - before);

    double checkMs = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(QStringLiteral("tavum.mdb"));
        if (db.open()) {
            timer.restart();
            SqliteEngine::checkWhole(db, QFileInfo(QStringLiteral("tavum.mdb")).size());
            checkMs = double(timer.nsecsElapsed()) / 1e6;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    std::printf("check_ms %.2f\n", checkMs);
    return 0;
}
