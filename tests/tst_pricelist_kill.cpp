// Nothing lost: a process writing rows through the price list's table is killed at random
// moments, again and again. After each kill the file must pass the integrity check and
// hold exactly the writes that were reported complete (the one write under way may or may
// not be there). Every third kill lands at a known moment: the writer stops itself between
// a commit and its report, and that write must be there. The kills go on past the first 60
// until some have also landed inside write transactions (a journal left behind), within a
// bound. A failure is replayed with the seed it prints: KIOSK_KILL_SEED=<seed>.
#include "testutil.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>

namespace {

using Rows = QMap<QString, QString>; // "Название" -> "Цена(тг)" of the writer's rows

Rows rowsInFile(const QString &file)
{
    Rows rows;
    const QString out =
        sqlite(file, QStringLiteral("SELECT \"Название\", \"Цена(тг)\" FROM \"1\" WHERE \"Услуга\" = 'kill'"));
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype bar = line.lastIndexOf(QLatin1Char('|'));
        rows.insert(line.left(bar), line.mid(bar + 1));
    }
    return rows;
}

// Whether the process has stopped itself (its state in /proc is "T").
bool isStopped(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')'); // the state follows the program's name
    return end >= 0 && line.mid(end + 2, 1) == "T";
}

struct Write {
    QString kind; // insert, update, delete
    QString value;
    QString name;
    void applyTo(Rows &rows) const
    {
        if (kind == QLatin1String("delete"))
            rows.remove(name);
        else
            rows.insert(name, value);
    }
};

} // namespace

class TestPriceListKill : public QObject
{
    Q_OBJECT
private slots:
    void killedWriterLosesNothing();
};

void TestPriceListKill::killedWriterLosesNothing()
{
    WorkDir dir(WorkDir::PriceList);
    const QString file = dir.file(QStringLiteral("tavum.mdb"));
    const QByteArray given = qgetenv("KIOSK_KILL_SEED");
    const quint32 seed = given.isEmpty() ? QRandomGenerator::global()->generate() : quint32(given.toULong());
    qInfo("seed %u (replay with KIOSK_KILL_SEED=%u)", seed, seed);
    QRandomGenerator random(seed);
    const int minimumRuns = 60;
    const int maximumRuns = 300;

    Rows expected;
    int runs = 0;
    int completed = 0;
    int underWay = 0;
    int hotJournals = 0;
    int stoppedAfterCommit = 0;
    for (int run = 0; run < maximumRuns && (run < minimumRuns || hotJournals < 3); ++run) {
        runs = run + 1;
        const int kind = run % 3;
        const int writes = int(random.bounded(1, 300));
        QStringList arguments{file, QString::number(run), QString::number(random.generate())};
        if (kind == 2)
            arguments << QString::number(writes);
        QProcess writer;
        writer.start(QStringLiteral(PRICELIST_WRITER), arguments);
        QVERIFY(writer.waitForStarted());
        QByteArray out;
        if (kind == 0) {
            // Any moment from a few milliseconds (still opening) to half a second.
            writer.waitForFinished(int(random.bounded(5, 500)));
        } else if (kind == 1) {
            // Up to 3 ms after the writer announced its n-th write: mostly inside a transaction.
            while (out.count("will") < writes && writer.waitForReadyRead(5000))
                out += writer.readAllStandardOutput();
            QThread::usleep(random.bounded(3000));
        } else {
            // The writer stops itself once its n-th write is committed, before it reports it.
            QElapsedTimer waited;
            waited.start();
            while (!isStopped(writer.processId()) && writer.state() == QProcess::Running && waited.elapsed() < 60000) {
                writer.waitForReadyRead(20);
                out += writer.readAllStandardOutput();
            }
            QVERIFY2(isStopped(writer.processId()), "the writer did not stop after its commit");
        }
        QCOMPARE(writer.state(), QProcess::Running);
        ::kill(pid_t(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished());
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        const QByteArray errors = writer.readAllStandardError();
        QVERIFY2(errors.isEmpty(), errors.constData());

        // What the writer reported: complete writes, and perhaps one under way.
        QList<Write> done;
        std::optional<Write> pending;
        out += writer.readAllStandardOutput();
        const QList<QByteArray> lines = out.split('\n');
        // The last piece is empty when the output ends with a line break; otherwise it is an
        // unfinished line that promised nothing.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            const QString line = QString::fromUtf8(lines[i]);
            if (line == QLatin1String("done")) {
                QVERIFY(pending);
                done << *pending;
                pending.reset();
            } else {
                const QStringList parts = line.split(QLatin1Char(' '));
                QVERIFY2(parts.size() >= 4 && parts[0] == QLatin1String("will"), qPrintable(line));
                pending = Write{parts[1], parts[2], parts.mid(3).join(QLatin1Char(' '))};
            }
        }
        if (QFileInfo(file + QStringLiteral("-journal")).size() > 0)
            ++hotJournals;

        // The next program to open the file (here the sqlite3 tool) finds it whole ...
        QCOMPARE(sqlite(file, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        // ... holding every completed write, and nothing else.
        for (const Write &w : done)
            w.applyTo(expected);
        completed += int(done.size());
        const Rows actual = rowsInFile(file);
        if (kind == 2) {
            // Stopped between the commit and its report: the write is in the file.
            QVERIFY(pending);
            pending->applyTo(expected);
            QCOMPARE(actual, expected);
            ++underWay;
            ++stoppedAfterCommit;
        } else if (pending && actual != expected) {
            Rows withPending = expected;
            pending->applyTo(withPending);
            QCOMPARE(actual, withPending);
            expected = withPending;
            ++underWay;
        } else {
            QCOMPARE(actual, expected);
        }
    }
    qInfo("%d kills, %d completed writes, %d kills with a hot journal, %d with the write under way committed"
          " (%d of them stopped after the commit)",
          runs, completed, hotJournals, underWay, stoppedAfterCommit);
    QVERIFY(completed > runs);
    // The kills did land inside write transactions, and between a commit and its report.
    QVERIFY2(hotJournals >= 3,
             qPrintable(QStringLiteral("%1 kills inside a transaction in %2").arg(hotJournals).arg(runs)));
    QVERIFY(stoppedAfterCommit >= minimumRuns / 3);
    QVERIFY(underWay >= stoppedAfterCommit);
    QCOMPARE(sqlite(file, QStringLiteral("SELECT count(*) FROM \"1\" WHERE \"Услуга\" IS NOT 'kill'")),
             QStringLiteral("39"));
}

KIOSK_TEST_MAIN(TestPriceListKill)
#include "tst_pricelist_kill.moc"
