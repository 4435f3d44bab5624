// Nothing lost: a process writing rows through the price list's table is killed at random
// moments, again and again. After each kill the file must pass the integrity check and
// hold exactly the writes that were reported complete (the one write under way may or may
// not be there).
#include "testutil.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>

namespace {

using Rows = QMap<QString, QString>; // "Название" -> "Цена(тг)" of the writer's rows

QString sqlite(const QString &file, const QString &sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file, sql});
    tool.waitForFinished(60000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

Rows rowsInFile(const QString &file)
{
    Rows rows;
    const QString out = sqlite(file, QStringLiteral("SELECT \"Название\", \"Цена(тг)\" FROM \"1\" WHERE \"Услуга\" = 'kill'"));
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype bar = line.lastIndexOf(QLatin1Char('|'));
        rows.insert(line.left(bar), line.mid(bar + 1));
    }
    return rows;
}

struct Write
{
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
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    const int runs = 60;

    Rows expected;
    int completed = 0;
    int underWay = 0;
    int hotJournals = 0;
    for (int run = 0; run < runs; ++run) {
        QProcess writer;
        writer.start(QStringLiteral(PRICELIST_WRITER), {file, QString::number(run), QString::number(random.generate())});
        QVERIFY(writer.waitForStarted());
        QByteArray out;
        if (run % 2 == 0) {
            // Any moment from a few milliseconds (still opening) to half a second.
            writer.waitForFinished(int(random.bounded(5, 500)));
        } else {
            // Up to 3 ms after the writer announced its n-th write: mostly inside a transaction.
            const int writes = int(random.bounded(1, 300));
            while (out.count("will") < writes && writer.waitForReadyRead(5000))
                out += writer.readAllStandardOutput();
            QThread::usleep(random.bounded(3000));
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
        if (pending && actual != expected) {
            Rows withPending = expected;
            pending->applyTo(withPending);
            QCOMPARE(actual, withPending);
            expected = withPending;
            ++underWay;
        } else {
            QCOMPARE(actual, expected);
        }
    }
    qInfo("%d kills, %d completed writes, %d kills with a hot journal, %d with the write under way committed",
          runs, completed, hotJournals, underWay);
    QVERIFY(completed > runs);
    // The kills did land inside write transactions, and between a commit and its report.
    QVERIFY(hotJournals >= 3);
    QVERIFY(underWay >= 1);
    QCOMPARE(sqlite(file, QStringLiteral("SELECT count(*) FROM \"1\" WHERE \"Услуга\" IS NOT 'kill'")), QStringLiteral("39"));
}

KIOSK_TEST_MAIN(TestPriceListKill)
#include "tst_pricelist_kill.moc"
