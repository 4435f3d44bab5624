// The copy command: a salon's tavum.mdb moved into the empty table "1" on the server, the
// rows read back with psql against sqlite3, the server numbering new rows past them, and
// the refusals that leave the server's table as it was.
#include "testutil.h"

#include "pgserver.h"

#include <QProcess>

namespace {

// The exit code stays -1 unless the tool ends normally, so a crash or a timeout matches neither
// the 0 of a finished copy nor the 1 of a refusal.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool to its end and gathers its exit code and both output streams. No working directory
// is set, so the tool inherits the test's own, and a relative name such as tavum.mdb is looked up
// there.
Run copyTool(const QStringList &args)
{
    QProcess tool;
    tool.start(QStringLiteral(COPY_TOOL), args);
    Run run;
    // False when the tool could not be started as well as when it is still running after two
    // minutes. The caller then gets the untouched Run, with -1 and two empty texts.
    if (!tool.waitForFinished(120000))
        return run;
    // QProcess gives a meaningful exit code after a normal exit only, so a crash is turned into -1
    // here.
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    // Trimming drops the final line break but keeps inner ones, so a two-line report can be
    // compared whole.
    run.out = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    run.err = QString::fromUtf8(tool.readAllStandardError()).trimmed();
    return run;
}

// One string for each printed line, in the order of "Код". A line break inside a value would split
// its row in two, so this suits tables without such values.
QStringList fileRows(const QString &file)
{
    const QString out = sqlite(file, QStringLiteral("SELECT * FROM \"1\" ORDER BY \"Код\";"));
    // Splitting an empty string gives a list with one empty entry. The check makes an empty table
    // an empty list instead.
    return out.isEmpty() ? QStringList() : out.split(QLatin1Char('\n'));
}

} // namespace

// Each test that needs the server makes a database for itself, so rows and numbering start afresh.
// A finished copy is judged by the table and by the next number as well as by the tool's report; a
// refusal by exit code 1, the text on standard error and, where a table was set up, by its rows.
class TestPostgresCopy : public QObject
{
    Q_OBJECT
private slots:
    void seedCopied();
    void valuesKept();
    void nonEmptyTargetRefused();
    void refusedRowCopiesNothing();
    void refusedArguments_data();
    void refusedArguments();
    void missingRightNamed_data();
    void missingRightNamed();
};

// The seed file into an empty table: the same rows, and the next row numbered 40.
void TestPostgresCopy::seedCopied()
{
    WorkDir dir(WorkDir::PriceList);
    const QString db = pgserver::createDatabase();
    QVERIFY(pgserver::loadSchema(db, false));
    QCOMPARE(pgserver::rows(db), QStringList());
    // The connection from the settings file, as a salon would run it in the kiosk's folder.
    dir.write(QStringLiteral("kiosk.ini"), QStringLiteral("[database]\nengine = postgresql\nconnection = \"%1\"\n")
                                               .arg(pgserver::connection(db))
                                               .toUtf8());
    // With no arguments the tool has to find both the file and the connection itself: the report
    // names tavum.mdb, and the connection comes from the kiosk.ini just written.
    const Run run = copyTool({});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("Copied 39 rows of tavum.mdb into table \"1\" on the server.\n"
                                     "New rows are numbered from 40."));
    const QStringList rows = pgserver::rows(db);
    QCOMPARE(rows.size(), 39);
    QCOMPARE(rows, fileRows(QStringLiteral("tavum.mdb")));
    // A real insert without "Код" shows that the numbering has moved, not just that the report
    // says so. It adds a row, so it has to come after the rows are compared.
    QCOMPARE(pgserver::psql(db, QStringLiteral("INSERT INTO \"1\" (\"Цена(тг)\") VALUES (1) RETURNING \"Код\"")),
             QStringLiteral("40"));
}

// Gaps in "Код", empty and missing values, quotes and SQL in the text: all kept as they were.
void TestPostgresCopy::valuesKept()
{
    WorkDir dir(0);
    // The codes go in as 7, 1000, 3, neither in order nor without gaps. Between them the rows hold
    // a quote, a line break, the "|" that separates printed columns, an empty "Вид" beside a NULL
    // "Название", 0 beside a NULL time, a negative price, and 2147483647, the largest value of a
    // 32-bit integer column.
    sqlite(QStringLiteral("tavum.mdb"),
           QStringLiteral(
               "CREATE TABLE \"1\" (\"Код\" INTEGER PRIMARY KEY, \"Услуга\" TEXT, \"Название\" TEXT, \"Вид\" TEXT,"
               " \"Время(мин)\" INTEGER, \"Цена(тг)\" INTEGER) STRICT;"
               "INSERT INTO \"1\" VALUES (7, 'Маникюр', 'O''Neil \"best\"', '', 30, 1900);"
               "INSERT INTO \"1\" VALUES (1000, 'x''); DROP TABLE \"1\"; --', NULL, 'Вид|с чертой', NULL, -5);"
               "INSERT INTO \"1\" VALUES (3, 'Прически', 'строка\nвторая', 'Вечерние', 0, 2147483647);"));
    const QString db = pgserver::createDatabase();
    QVERIFY(pgserver::loadSchema(db, false));
    const Run run = copyTool({QStringLiteral("tavum.mdb"), pgserver::connection(db)});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // 1001 is the highest "Код", 1000, plus one. Counting the three rows would give 4, and so
    // would going on from the last one inserted.
    QVERIFY2(run.out.endsWith(QStringLiteral("New rows are numbered from 1001.")), qPrintable(run.out));
    // Each value compared as the two tools print it, NULL and empty text told apart.
    const QString query = QStringLiteral(
        "SELECT \"Код\", coalesce(\"Услуга\", '<null>'), coalesce(\"Название\", '<null>'), coalesce(\"Вид\", '<null>'),"
        " coalesce(cast(\"Время(мин)\" AS text), '<null>'), \"Цена(тг)\" FROM \"1\" ORDER BY \"Код\"");
    // Both tools print NULL as nothing by default, like an empty text, hence the '<null>' in the
    // query. The minutes are cast to text because PostgreSQL wants one type for all arguments of
    // coalesce. The output is compared unsplit, since one name holds a line break.
    const QString fromServer = pgserver::psql(db, query);
    QCOMPARE(fromServer, sqlite(QStringLiteral("tavum.mdb"), query + QLatin1Char(';')));
    // Equal output alone would also hold if both queries printed nothing, so one known value is
    // looked for.
    QVERIFY(fromServer.contains(QStringLiteral("x'); DROP TABLE \"1\"; --")));
    QCOMPARE(pgserver::psql(db, QStringLiteral("SELECT count(*) FROM \"1\" WHERE \"Вид\" = ''")), QStringLiteral("1"));
    QCOMPARE(pgserver::psql(db, QStringLiteral("SELECT count(*) FROM \"1\" WHERE \"Название\" IS NULL")),
             QStringLiteral("1"));
}

// A table that holds rows is left as it was, with a message that says so.
void TestPostgresCopy::nonEmptyTargetRefused()
{
    WorkDir dir(WorkDir::PriceList);
    const QString db = pgserver::createDatabase();
    QVERIFY(pgserver::loadSchema(db, true));
    // Leaves a single row, the smallest table that still counts as non-empty and the "1 rows" of
    // the message below.
    pgserver::psql(db, QStringLiteral("DELETE FROM \"1\" WHERE \"Код\" > 1"));
    const QStringList before = pgserver::rows(db);
    QCOMPARE(before.size(), 1);
    const Run run = copyTool({QStringLiteral("tavum.mdb"), pgserver::connection(db)});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QStringLiteral("kiosk-copy-to-server: table \"1\" on the server already holds 1 rows; the copy "
                                     "goes only into an empty table, and nothing was copied"));
    QCOMPARE(pgserver::rows(db), before);
}

// A value the server's column refuses: its message, the row named, and nothing copied.
void TestPostgresCopy::refusedRowCopiesNothing()
{
    WorkDir dir(0);
    // "Цена(тг)" has no type here and the table is not STRICT, so SQLite stores the words as text.
    // Row 1 is acceptable by itself, which makes the empty table at the end proof that the copy is
    // all or nothing.
    sqlite(QStringLiteral("tavum.mdb"),
           QStringLiteral(
               "CREATE TABLE \"1\" (\"Код\" INTEGER PRIMARY KEY, \"Услуга\" TEXT, \"Название\" TEXT, \"Вид\" TEXT,"
               " \"Время(мин)\" INTEGER, \"Цена(тг)\");"
               "INSERT INTO \"1\" VALUES (1, 'Маникюр', 'Флаг', 'Бразильский', 30, 1900);"
               "INSERT INTO \"1\" VALUES (2, 'Маникюр', 'Японский', 'Бразильский', 45, 'две тысячи');"));
    const QString db = pgserver::createDatabase();
    QVERIFY(pgserver::loadSchema(db, false));
    const Run run = copyTool({QStringLiteral("tavum.mdb"), pgserver::connection(db)});
    QCOMPARE(run.exitCode, 1);
    // The tool's own words are matched from the start, the server's by a fragment, so the rest of
    // the server's message may vary.
    QVERIFY2(run.err.startsWith(QStringLiteral("kiosk-copy-to-server: the row with \"Код\" 2: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("invalid input syntax for type integer")), qPrintable(run.err));
    QCOMPARE(pgserver::rows(db), QStringList());
    // The identity did not move either.
    QCOMPARE(pgserver::psql(db, QStringLiteral("INSERT INTO \"1\" (\"Цена(тг)\") VALUES (1) RETURNING \"Код\"")),
             QStringLiteral("1"));
}

// Each row gives the arguments, the content of kiosk.ini and the exact message. The connection
// strings name a database that the test does not create; the messages expected are about the
// arguments or the settings, not about a failed connection.
void TestPostgresCopy::refusedArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("message");
    QTest::newRow("no file") << QStringList{QStringLiteral("none.mdb"), QStringLiteral("dbname=x")} << QByteArray()
                             << QStringLiteral("kiosk-copy-to-server: none.mdb: no such file");
    QTest::newRow("password on the command line")
        << QStringList{QStringLiteral("tavum.mdb"), QStringLiteral("dbname=x password=secret")} << QByteArray()
        << QStringLiteral("kiosk-copy-to-server: a password does not belong on the command line. Keep it in "
                          "~/.pgpass, or in the file that PGPASSFILE names");
    QTest::newRow("no settings file") << QStringList() << QByteArray()
                                      << QStringLiteral("kiosk-copy-to-server: no connection string given and no "
                                                        "kiosk.ini in the working directory");
    QTest::newRow("settings file of the file engine")
        << QStringList() << QByteArray("[database]\nengine=sqlite\n")
        << QStringLiteral("kiosk-copy-to-server: kiosk.ini does not name a PostgreSQL server (engine = postgresql)");
    QTest::newRow("settings file with a password")
        << QStringList() << QByteArray("[database]\nengine=postgresql\npassword=secret\nconnection=dbname=x\n")
        << QStringLiteral(
               "kiosk-copy-to-server: The settings file kiosk.ini, line 3 cannot be used: a password does "
               "not belong in the settings file. Keep it in ~/.pgpass, or in the file that PGPASSFILE names");
}

void TestPostgresCopy::refusedArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, ini);
    QFETCH(QString, message);
    WorkDir dir(WorkDir::PriceList);
    // An empty value means that no kiosk.ini is written at all, which the "no settings file" row
    // depends on.
    if (!ini.isEmpty())
        dir.write(QStringLiteral("kiosk.ini"), ini);
    const Run run = copyTool(args);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, message);
}

// A role that lacks a right the copy needs: the right and its grant named, nothing copied,
// the numbering where it was; given the grant, the same role copies every row.
void TestPostgresCopy::missingRightNamed_data()
{
    // "grants" is SQL run right after the role is made, "grant" the one statement that supplies
    // what was missing. In both, and in the message, %1 stands for the role.
    QTest::addColumn<QString>("grants");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("grant");
    QTest::newRow("the kiosks' rights only")
        << QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON \"1\" TO %1")
        << QStringLiteral("kiosk-copy-to-server: the role \"%1\" may not set where the server numbers new rows "
                          "(UPDATE on the sequence public.\"1_Код_seq\"); nothing was copied. Run the copy as the "
                          "table's owner, or grant it for the copy: GRANT UPDATE ON SEQUENCE public.\"1_Код_seq\" TO "
                          "\"%1\"")
        << QStringLiteral("GRANT UPDATE ON SEQUENCE \"1_Код_seq\" TO %1");
    QTest::newRow("reading only")
        << QStringLiteral("GRANT SELECT ON \"1\" TO %1; GRANT UPDATE ON SEQUENCE \"1_Код_seq\" TO %1")
        << QStringLiteral("kiosk-copy-to-server: the role \"%1\" may not read and write table \"1\"; nothing was "
                          "copied. Run the copy as the table's owner, or grant the kiosks' rights first: GRANT SELECT, "
                          "INSERT, UPDATE, DELETE ON \"1\" TO \"%1\"")
        << QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON \"1\" TO %1");
    // The setup drops the table instead of granting anything. The empty last column tells the test
    // that there is no grant to try afterwards.
    QTest::newRow("no table") << QStringLiteral("DROP TABLE \"1\"")
                              << QStringLiteral("kiosk-copy-to-server: the server's database has no table \"1\"; make "
                                                "it first with seed-postgres.sql (README, \"Several kiosks\")")
                              << QString();
}

void TestPostgresCopy::missingRightNamed()
{
    QFETCH(QString, grants);
    QFETCH(QString, message);
    QFETCH(QString, grant);
    WorkDir dir(WorkDir::PriceList);
    const QString db = pgserver::createDatabase();
    QVERIFY(pgserver::loadSchema(db, false));
    // A role of the test's own, that owns nothing: the kiosks' role as the README makes it.
    const QString role = db + QStringLiteral("_kiosks");
    int rc = 0;
    // The inner arg puts the role into the grants; the outer one fills %1 and %2 in a single pass.
    // The exit code is checked because a failed setup would make the copy fail for another reason.
    pgserver::psql(db, QStringLiteral("CREATE ROLE %1 LOGIN; %2").arg(role, grants.arg(role)), &rc);
    QCOMPARE(rc, 0);
    // The tool has to log in as the new role. If the string held no "user=kiosk", replace would
    // change nothing and the rights under test would not apply.
    const QString connection =
        pgserver::connection(db).replace(QStringLiteral("user=kiosk"), QStringLiteral("user=") + role);
    const Run refused = copyTool({QStringLiteral("tavum.mdb"), connection});
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.err, message.arg(role));
    // Without the table there are no rows or sequence to look at, so that case ends here.
    if (grant.isEmpty())
        return;
    QCOMPARE(pgserver::rows(db), QStringList());
    // A last_value of 1 with is_called false is a sequence that has not handed out a number: the
    // next one is 1.
    QCOMPARE(pgserver::psql(db, QStringLiteral("SELECT last_value, is_called FROM \"1_Код_seq\"")),
             QStringLiteral("1|f"));

    pgserver::psql(db, grant.arg(role), &rc);
    QCOMPARE(rc, 0);
    // The same role and connection as before, so the one added grant is what turns the refusal
    // into a full copy.
    const Run copied = copyTool({QStringLiteral("tavum.mdb"), connection});
    QVERIFY2(copied.exitCode == 0, qPrintable(copied.err));
    QCOMPARE(pgserver::rows(db), fileRows(QStringLiteral("tavum.mdb")));
}

KIOSK_TEST_MAIN(TestPostgresCopy)
#include "tst_postgres_copy.moc"
