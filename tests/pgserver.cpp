#include "pgserver.h"

#include "coreutil.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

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

QString psql(const QString &database, const QString &sql, int *exitCode)
{
    return runTool(QStringLiteral("psql"),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"), QStringLiteral("-v"),
                    QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), host(), QStringLiteral("-U"),
                    QStringLiteral("kiosk"), QStringLiteral("-d"), database},
                   sql, exitCode);
}

QString createDatabase()
{
    static int serial = 0;
    const QString name = QStringLiteral("t%1_%2").arg(::getpid()).arg(++serial);
    int rc = 0;
    psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE \"%1\"").arg(name), &rc);
    if (rc != 0)
        qWarning("the database %s could not be made", qPrintable(name));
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
    if (!withRows)
        sql += QStringLiteral("\nTRUNCATE \"1\" RESTART IDENTITY;\n");
    int rc = 0;
    psql(database, sql, &rc);
    return rc == 0;
}

QStringList rows(const QString &database)
{
    const QString out = psql(database, QStringLiteral("SELECT * FROM \"1\" ORDER BY \"Код\""));
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

namespace {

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

} // namespace pgserver
