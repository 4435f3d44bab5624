// kiosk-copy-to-server: moves a salon's price list from its file to a PostgreSQL server.
//
//     kiosk-copy-to-server [FILE [CONNECTION]]
//
// Copies every row of table "1" of FILE (default: tavum.mdb) into table "1" on the server
// that CONNECTION names (a libpq connection string; default: the connection of kiosk.ini,
// both in the working directory). The server's table must exist (assets/seed-postgres.sql
// makes it) and be empty: a table that holds rows is left untouched. The rows keep their
// "Код"; the server then numbers new rows past the highest. All of it is one transaction:
// on any refusal nothing is copied. The role needs INSERT on the table and UPDATE on its
// identity's sequence (or is the table's owner); a missing right is named, with its grant.
// Passwords come from ~/.pgpass or PGPASSFILE, never from the command line. The package
// installs it as laventira-copy-to-server; its messages carry the name it was started under.
#include "databasesettings.h"
#include "postgresengine.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cstdio>

namespace {

const QStringList kColumns = {QStringLiteral("Код"), QStringLiteral("Услуга"),     QStringLiteral("Название"),
                              QStringLiteral("Вид"), QStringLiteral("Время(мин)"), QStringLiteral("Цена(тг)")};

struct Failure {
    QString message;
};

// The database's own message: its first line, without the server's "ERROR:" (the rest
// points into the statement, which holds the values).
QString messageOf(const QSqlError &error)
{
    return PostgresEngine::messageOf(error);
}

void fail(const QString &message)
{
    throw Failure{message};
}

// A statement without values runs as it is (the driver cannot prepare LOCK).
void run(QSqlQuery &query, const QString &sql, const QVariantList &binds = {})
{
    if (binds.isEmpty()) {
        if (!query.exec(sql))
            fail(messageOf(query.lastError()));
        return;
    }
    if (!query.prepare(sql))
        fail(messageOf(query.lastError()));
    for (const QVariant &bind : binds)
        query.addBindValue(bind);
    if (!query.exec())
        fail(messageOf(query.lastError()));
}

QString columnList()
{
    QStringList quoted;
    for (const QString &name : kColumns)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

// The copy writes the rows and then sets where the server numbers new rows: the role needs
// INSERT on the table and UPDATE on its identity's sequence. A kiosks' role has the first
// (with SELECT, UPDATE and DELETE); the second only for the copy, or the table's owner runs
// it. Asked before anything is written, so that a missing right is named as such, with the
// grant that gives it.
void checkRights(QSqlQuery &query)
{
    run(query, QStringLiteral("SELECT current_user, to_regclass('\"1\"') IS NOT NULL"));
    query.next();
    const QString role = query.value(0).toString();
    if (!query.value(1).toBool())
        fail(QStringLiteral("the server's database has no table \"1\"; make it first with seed-postgres.sql "
                            "(README, \"Several kiosks\")"));
    run(query,
        QStringLiteral("SELECT has_table_privilege('\"1\"', 'SELECT') AND has_table_privilege('\"1\"', 'INSERT'),"
                       " pg_get_serial_sequence('\"1\"', 'Код'),"
                       " has_sequence_privilege(pg_get_serial_sequence('\"1\"', 'Код'), 'UPDATE')"));
    query.next();
    const QString quotedRole =
        QLatin1Char('"') + QString(role).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    if (!query.value(0).toBool())
        fail(QStringLiteral("the role %1 may not read and write table \"1\"; nothing was copied. Run the copy as "
                            "the table's owner, or grant the kiosks' rights first: GRANT SELECT, INSERT, UPDATE, "
                            "DELETE ON \"1\" TO %1")
                 .arg(quotedRole));
    const QString sequence = query.value(1).toString();
    if (!sequence.isEmpty() && !query.value(2).toBool())
        fail(QStringLiteral("the role %1 may not set where the server numbers new rows (UPDATE on the sequence %2); "
                            "nothing was copied. Run the copy as the table's owner, or grant it for the copy: "
                            "GRANT UPDATE ON SEQUENCE %2 TO %1")
                 .arg(quotedRole, sequence));
}

// The connection string of the settings file, which must name the server.
QString connectionFromSettings()
{
    const QString file = QString::fromLatin1(kSettingsFileName);
    if (!QFile::exists(file))
        fail(QStringLiteral("no connection string given and no %1 in the working directory").arg(file));
    const DatabaseSettings settings = readDatabaseSettings(file);
    if (!settings.error.isEmpty())
        fail(settings.error);
    if (settings.engine != QLatin1String("postgresql"))
        fail(QStringLiteral("%1 does not name a PostgreSQL server (engine = postgresql)").arg(file));
    return settings.connection;
}

int copy(const QString &fileName, const QString &connection)
{
    // The file: opened for reading only, never created.
    if (!QFile::exists(fileName))
        fail(QStringLiteral("%1: no such file").arg(fileName));
    QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("file"));
    file.setDatabaseName(fileName);
    file.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!file.open())
        fail(QStringLiteral("%1: %2").arg(fileName, messageOf(file.lastError())));

    // The server: the password, where one is needed, comes from libpq's password file.
    if (connectionHoldsPassword(connection))
        fail(QStringLiteral("a password does not belong on the command line. Keep it in ~/.pgpass, or in the file "
                            "that PGPASSFILE names"));
    QString error;
    const QString options = driverConnectOptions(connection, &error);
    if (options.isEmpty())
        fail(QStringLiteral("the connection string cannot be used: %1").arg(error));
    QSqlDatabase server = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("server"));
    server.setConnectOptions(options);
    if (!server.open())
        fail(QStringLiteral("the server: %1").arg(messageOf(server.lastError())));

    if (!server.transaction())
        fail(messageOf(server.lastError()));
    int copied = 0;
    QVariant next;
    // The statements outlive a refusal: the transaction is rolled back before they go.
    QSqlQuery query(server);
    QSqlQuery rows(file);
    QSqlQuery insert(server);
    try {
        checkRights(query);
        // No kiosk writes while the table is filled; a table with rows is left alone.
        run(query, QStringLiteral("LOCK TABLE \"1\" IN EXCLUSIVE MODE"));
        run(query, QStringLiteral("SELECT count(*) FROM \"1\""));
        query.next();
        const qint64 present = query.value(0).toLongLong();
        if (present > 0)
            fail(QStringLiteral("table \"1\" on the server already holds %1 rows; the copy goes only into an empty "
                                "table, and nothing was copied")
                     .arg(present));

        rows.setForwardOnly(true);
        run(rows, QStringLiteral("SELECT %1 FROM \"1\"").arg(columnList()));
        // The file's "Код" is kept: the identity column takes it only when told to.
        if (!insert.prepare(QStringLiteral("INSERT INTO \"1\" (%1) OVERRIDING SYSTEM VALUE VALUES (?, ?, ?, ?, ?, ?)")
                                .arg(columnList())))
            fail(messageOf(insert.lastError()));
        while (rows.next()) {
            for (int i = 0; i < kColumns.size(); ++i)
                insert.bindValue(i, rows.value(i));
            if (!insert.exec())
                fail(QStringLiteral("the row with \"Код\" %1: %2")
                         .arg(rows.value(0).toString(), messageOf(insert.lastError())));
            ++copied;
        }
        if (rows.lastError().isValid())
            fail(QStringLiteral("%1: %2").arg(fileName, messageOf(rows.lastError())));

        // New rows are numbered past the highest "Код" copied.
        run(query, QStringLiteral("SELECT setval(pg_get_serial_sequence('\"1\"', 'Код'), max(\"Код\")) + 1 FROM \"1\" "
                                  "HAVING max(\"Код\") IS NOT NULL"));
        if (query.next())
            next = query.value(0);
        if (!server.commit())
            fail(messageOf(server.lastError()));
    } catch (const Failure &) {
        server.rollback();
        throw;
    }
    std::printf("Copied %d rows of %s into table \"1\" on the server.\n", copied, qPrintable(fileName));
    if (next.isValid() && !next.isNull())
        std::printf("New rows are numbered from %s.\n", qPrintable(next.toString()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The name it was started under (argv[0]'s last part): the build's own or the package's.
    const QByteArray name = QCoreApplication::applicationName().toLocal8Bit();
    const QStringList args = app.arguments().mid(1);
    if (args.size() > 2 || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fprintf(stderr,
                     "usage: %s [FILE [CONNECTION]]\n"
                     "  FILE: the price list file (default tavum.mdb)\n"
                     "  CONNECTION: a libpq connection string (default: the connection of kiosk.ini)\n",
                     name.constData());
        return 2;
    }
    try {
        const QString fileName = args.value(0, QStringLiteral("tavum.mdb"));
        const QString connection = args.size() > 1 ? args[1] : connectionFromSettings();
        return copy(fileName, connection);
    } catch (const Failure &failure) {
        std::fprintf(stderr, "%s: %s\n", name.constData(), qPrintable(failure.message));
        return 1;
    }
}
