/*
 * Drives the private PostgreSQL server of a test run from outside: SQL goes through the psql
 * program, pausing and resuming through a shell script, freezing through signals. The
 * KIOSK_PG_HOST variable leads to the server's folder, and host() resolves it anew on each call,
 * so nothing is cached between calls. A test usually takes a name from createDatabase(), fills
 * that database with loadSchema() and reads it back with rows(). Failures come back as return
 * values or exit codes, some with a warning; nothing is thrown here.
 */
#include "pgserver.h"

#include "coreutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace pgserver {

QString host()
{
    const QString link = qEnvironmentVariable("KIOSK_PG_HOST");
    if (link.isEmpty()) {
        qWarning("KIOSK_PG_HOST is not set: the test needs the private PostgreSQL server");
        return QString();
    }
    // The link's target: a short path, as the socket's name must be.
    return QFileInfo(link).canonicalFilePath();
}

QString connection(const QString &database)
{
    return QStringLiteral("host=%1 user=kiosk dbname=%2").arg(host(), database);
}

// -X keeps a user's psqlrc from changing the output and -At leaves bare rows without headers or
// footers. ON_ERROR_STOP makes psql end with a non-zero status at the first failed statement;
// without it a script would run on and still end with 0.
QString psql(const QString &database, const QString &sql, int *exitCode)
{
    return runTool(QStringLiteral("psql"),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"), QStringLiteral("-v"),
                    QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), host(), QStringLiteral("-U"),
                    QStringLiteral("kiosk"), QStringLiteral("-d"), database},
                   sql, exitCode);
}

bool psqlOn(const QString &host, const QString &database, const QString &sql)
{
    // Starts at -1, so the result is true only if runTool has stored a status of 0.
    int rc = -1;
    runTool(QStringLiteral("psql"),
            {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"), QStringLiteral("-v"),
             QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), host, QStringLiteral("-U"),
             QStringLiteral("kiosk"), QStringLiteral("-d"), database},
            sql, &rc);
    return rc == 0;
}

QString createDatabase()
{
    // The process id keeps test programs that share the server apart, the counter the databases of
    // one program: process 4120 gets t4120_1, then t4120_2.
    static int serial = 0;
    const QString name = QStringLiteral("t%1_%2").arg(::getpid()).arg(++serial);
    int rc = 0;
    psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE \"%1\"").arg(name), &rc);
    if (rc != 0)
        qWarning("the database %s could not be made", qPrintable(name));
    // The name comes back even after a failed CREATE DATABASE, with the warning as the only sign.
    return name;
}

bool loadSchema(const QString &database, bool withRows)
{
    QFile script(QStringLiteral(KIOSK_SOURCE_DIR "/assets/seed-postgres.sql"));
    if (!script.open(QIODevice::ReadOnly)) {
        qWarning("assets/seed-postgres.sql cannot be read");
        return false;
    }
    QString sql = QString::fromUtf8(script.readAll());
    // The seed script always runs whole and its rows are removed afterwards. RESTART IDENTITY also
    // sets the numbering back, so the first row a test inserts is numbered as in a new table.
    if (!withRows)
        sql += QStringLiteral("\nTRUNCATE \"1\" RESTART IDENTITY;\n");
    int rc = 0;
    psql(database, sql, &rc);
    return rc == 0;
}

QStringList rows(const QString &database)
{
    const QString out = psql(database, QStringLiteral("SELECT * FROM \"1\" ORDER BY \"Код\""));
    // Splitting an empty string would give a list of one empty line, so an empty table is handled
    // apart.
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

namespace {

// Runs the script as "sh SCRIPT COMMAND FOLDER" and blocks until it ends, for two minutes at most.
// The folder is passed as the variable holds it, not resolved as in host().
bool control(const QString &command)
{
    QProcess script;
    script.start(QStringLiteral("sh"),
                 {qEnvironmentVariable("KIOSK_PG_SERVER"), command, qEnvironmentVariable("KIOSK_PG_HOST")});
    if (!script.waitForFinished(120000) || script.exitCode() != 0) {
        qWarning("pg-server.sh %s: %s", qPrintable(command), script.readAllStandardError().constData());
        return false;
    }
    return true;
}

} // namespace

bool stop()
{
    return control(QStringLiteral("pause"));
}

bool start()
{
    return control(QStringLiteral("resume"));
}

namespace {

// The server's processes: the postmaster (the first line of its pid file) and its children.
QList<pid_t> serverProcesses()
{
    QFile pidFile(host() + QStringLiteral("/data/postmaster.pid"));
    if (!pidFile.open(QIODevice::ReadOnly))
        return {};
    const pid_t postmaster = pid_t(pidFile.readLine().trimmed().toInt());
    // toInt() gives 0 for an unreadable line. Zero or a negative number must not reach kill(),
    // which would take it for a whole group of processes.
    if (postmaster <= 0)
        return {};
    QList<pid_t> processes{postmaster};
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process may end between the listing and this open; it is then passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces, so the fields after its ")".
        const QByteArray line = stat.readAll();
        // For "812 (postgres) S 800 ..." the part kept is "S 800 ...", so fields[0] is the state
        // and fields[1] the parent's id, 800. The last ")" counts, as the name may hold one too.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && pid_t(fields[1].toInt()) == postmaster)
            processes << pid;
    }
    return processes;
}

} // namespace

bool freeze(bool frozen)
{
    // Found through files alone, without a query, so a frozen server can be found again to let it
    // go on.
    const QList<pid_t> processes = serverProcesses();
    if (processes.isEmpty()) {
        qWarning("the server's processes were not found");
        return false;
    }
    bool all = true;
    // kill() stands before "&& all", so the remaining processes still get the signal after one has
    // failed.
    for (const pid_t pid : processes)
        all = ::kill(pid, frozen ? SIGSTOP : SIGCONT) == 0 && all;
    return all;
}

} // namespace pgserver
