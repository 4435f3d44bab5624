// The settings file kiosk.ini: which engine holds the price list, refused files and their
// messages (file and line named, no secret repeated).
#include "testutil.h"

#include "Unit1.h"
#include "Unit11.h"
#include "databasesettings.h"
#include "datasource.h"
#include "dbgrid.h"
#include "errors.h"
#include "pgserver.h"
#include "postgresengine.h"
#include "pricelistui.h"
#include "table.h"

using namespace pricelistui;

namespace {

// The relative name serves both WorkDir's write and readDatabaseSettings, so the tests rely on the
// WorkDir folder being the current one. The expected messages spell the name out again, so a
// change here means a change in them too.
const QString kFile = QStringLiteral("kiosk.ini");

} // namespace

// Works at three depths: readSettings feeds raw file bytes to readDatabaseSettings, connectOptions
// feeds a connection string to driverConnectOptions, and kioskStarts runs the whole program
// against a real PostgreSQL server. Qt Test pairs a slot with the one of the same name ending in
// _data, runs it once per row, and calls cleanup after each row.
class TestPostgresSettings : public QObject
{
    Q_OBJECT
private slots:
    void readSettings_data();
    void readSettings();
    void absentFile();
    void connectOptions_data();
    void connectOptions();
    void cleanup();
    void kioskStarts_data();
    void kioskStarts();
};

void TestPostgresSettings::cleanup()
{
    // Runs after a failed check too, since that only returns from the test slot, so a kiosk left
    // open does not reach the next row. It also runs after rows that never started one.
    stopKiosk();
}

void TestPostgresSettings::kioskStarts_data()
{
    // The file holds the seed; on the server the first price is 5555, so the two tell apart.
    QTest::addColumn<QByteArray>("ini");     // "-": no settings file; %1 stands for the server's connection
    QTest::addColumn<QString>("firstPrice"); // empty: the price list stays closed
    QTest::addColumn<QString>("message");    // the one error box's, or none
    QTest::newRow("no settings file") << QByteArray("-") << "1000"
                                      << "";
    // The connection string points at the live server, where the price is 5555. Seeing 1000
    // therefore shows that the engine line decides, not the presence of a connection.
    QTest::newRow("file engine") << QByteArray("[database]\nengine = sqlite\nconnection = \"%1\"\n") << "1000"
                                 << "";
    QTest::newRow("server engine") << QByteArray("[database]\nengine = postgresql\nconnection = \"%1\"\n") << "5555"
                                   << "";
    QTest::newRow("password in the file")
        << QByteArray("[database]\nengine = postgresql\nconnection = \"%1 password=secret\"\n") << ""
        << "The settings file kiosk.ini, line 3 cannot be used: a password does not belong in the settings file. Keep "
           "it in ~/.pgpass, or in the file that PGPASSFILE names";
    QTest::newRow("password key")
        << QByteArray("[database]\nengine = postgresql\nconnection = \"%1\"\npassword = secret\n") << ""
        << "The settings file kiosk.ini, line 4 cannot be used: a password does not belong in the settings file. Keep "
           "it in ~/.pgpass, or in the file that PGPASSFILE names";
    QTest::newRow("unknown engine") << QByteArray("[database]\nengine = access\n") << ""
                                    << "The settings file kiosk.ini, line 2 cannot be used: unknown database engine "
                                       "\"access\" (known: sqlite, postgresql)";
    QTest::newRow("empty connection string") << QByteArray("[database]\nengine = postgresql\nconnection =\n") << ""
                                             << "The settings file kiosk.ini, line 3 cannot be used: the PostgreSQL "
                                                "connection string (connection = ...) is empty";
    QTest::newRow("bad syntax") << QByteArray("[database\nengine = postgresql\n") << ""
                                << "The settings file kiosk.ini, line 1 cannot be used: this is not a line of a "
                                   "settings file";
    // libpq takes a host that begins with a slash as the folder of a Unix socket and adds the file
    // name .s.PGSQL.5432 for the default port. The text after the file name in the expected
    // message is libpq's own English wording.
    QTest::newRow("server unreachable")
        << QByteArray("[database]\nengine = postgresql\nconnection = host=/nonexistent/kiosk user=kiosk\n") << ""
        << "connection to server on socket \"/nonexistent/kiosk/.s.PGSQL.5432\" failed: No such file or directory\n"
           "\tIs the server running locally and accepting connections on that socket?";
    // The suffix lands on the last word of the connection string, so this row works only while
    // pgserver::connection() ends with the database name. For a database kiosk1 the kiosk asks for
    // kiosk1_none, which nobody created.
    QTest::newRow("no such database")
        << QByteArray("[database]\nengine = postgresql\nconnection = \"%1_none\"\n") << ""
        << "connection to server on socket \"%2/.s.PGSQL.5432\" failed: FATAL:  database \"%3_none\" does not exist";
    // kioskStarts compares this row's name and then skips the schema, so the database exists but
    // is empty. Renaming the row here alone would load the schema and break the expectation.
    QTest::newRow("no table 1 on the server")
        << QByteArray("[database]\nengine = postgresql\nconnection = \"%1\"\n") << ""
        << "relation \"1\" does not exist";
}

// The kiosk started as a salon would have it: the price list from the engine the settings
// file names, or one error box during start-up and the six titles over one empty row.
void TestPostgresSettings::kioskStarts()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, firstPrice);
    QFETCH(QString, message);
    WorkDir dir;
    const QString db = pgserver::createDatabase();
    if (QTest::currentDataTag() != QLatin1String("no table 1 on the server")) {
        QVERIFY(pgserver::loadSchema(db));
        pgserver::psql(db, QStringLiteral("UPDATE \"1\" SET \"Цена(тг)\" = 5555 WHERE \"Код\" = 1"));
    }
    // No file is written for "-". Otherwise the bytes pass through QString so that arg() can put
    // the connection in place of %1.
    if (ini != "-")
        dir.write(kFile, QString::fromUtf8(ini).arg(pgserver::connection(db)).toUtf8());
    // With two arguments, arg() gives the first to the lowest-numbered mark and the second to the
    // next. In "%2/.s.PGSQL.5432 ... %3_none" the host therefore replaces %2 and the database name
    // %3. Messages without marks come back unchanged.
    message = message.arg(pgserver::host(), db);
    // pg_class has a row for each table, index, sequence and view, so a growing count betrays
    // anything the kiosk creates. It has to be taken after the schema is loaded and before the
    // kiosk starts.
    const QString before = pgserver::psql(db, QStringLiteral("SELECT count(*) FROM pg_class"));

    // Must exist before open(), because the error box is expected while the kiosk is still
    // starting.
    DialogAnswerer answerer;
    DBGrid *g = open();
    QVERIFY(g);
    if (message.isEmpty()) {
        QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
        QVERIFY(Form11->tbl1->isActive());
        QCOMPARE(g->model()->rowCount(), 39);
        QCOMPARE(cell(0, Price), firstPrice);
        QCOMPARE(cell(0, Name), QStringLiteral("Укладка длинных волос"));
    } else {
        verifyOneErrorBox(answerer, message);
        QCOMPARE(g->columnTitle(Price), QStringLiteral("Цена(тг)"));
        verifyUnopened(answerer);
    }
    // Nothing was made on the server.
    QCOMPARE(pgserver::psql(db, QStringLiteral("SELECT count(*) FROM pg_class")), before);
    // arg() fills in %1 and leaves the doubled percent sign, which LIKE matches like a single one.
    // Every database whose name starts with the test's own is counted, so an extra one with
    // "_none" added would make the result 2.
    QCOMPARE(pgserver::psql(QStringLiteral("postgres"),
                            QStringLiteral("SELECT count(*) FROM pg_database WHERE datname LIKE '%1%%'").arg(db)),
             QStringLiteral("1"));
}

void TestPostgresSettings::readSettings_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("connection");
    // Empty when the file is accepted; else the start of the reason and the line named.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("line");

    // An accepted file that chooses the file engine is expected to leave the engine name empty, as
    // an absent file does. A refused file leaves it empty as well, so a caller can tell the cases
    // apart only by the error.
    const QString file;
    const QString server = QStringLiteral("postgresql");
    QTest::newRow("empty file") << QByteArray() << file << QString() << QString() << 0;
    QTest::newRow("comments only") << QByteArray("; the salon's kiosk\n\n; nothing set\n") << file << QString()
                                   << QString() << 0;
    QTest::newRow("file engine") << QByteArray("[database]\nengine=sqlite\n") << file << QString() << QString() << 0;
    QTest::newRow("file engine, any case, connection unused")
        << QByteArray("[database]\nengine = SQLite\nconnection = service=salon\n") << file << QString() << QString()
        << 0;
    QTest::newRow("server by service") << QByteArray("[database]\nengine=postgresql\nconnection=service=salon\n")
                                       << server << QStringLiteral("service=salon") << QString() << 0;
    // Windows line ends must not stick to the values, and the single quotes stay in the string
    // because libpq needs them around a name with a space.
    QTest::newRow("server, keyword pairs")
        << QByteArray("[database]\r\nengine = PostgreSQL\r\nconnection = host=/run/pg dbname='прайс салона' "
                      "user=kiosk\r\n")
        << server << QStringLiteral("host=/run/pg dbname='прайс салона' user=kiosk") << QString() << 0;
    // The outer double quotes belong to the settings file and are taken off. They are required
    // here, as the row with a comma outside quotes shows.
    QTest::newRow("server, quoted with a comma")
        << QByteArray("[database]\nengine=postgresql\nconnection=\"host=a,b dbname=salon\"\n") << server
        << QStringLiteral("host=a,b dbname=salon") << QString() << 0;
    QTest::newRow("server, address") << QByteArray(
                                            "[database]\nengine=postgresql\nconnection=postgresql://kiosk@db/salon\n")
                                     << server << QStringLiteral("postgresql://kiosk@db/salon") << QString() << 0;

    QTest::newRow("password in the connection string")
        << QByteArray("[database]\nengine=postgresql\nconnection=host=db password=secret dbname=salon\n") << file
        << QString() << QStringLiteral("a password does not belong") << 3;
    QTest::newRow("password in a quoted connection string")
        << QByteArray("[database]\nengine=postgresql\nconnection=\"host=db password='secret'\"\n") << file << QString()
        << QStringLiteral("a password does not belong") << 3;
    QTest::newRow("password in an address")
        << QByteArray("[database]\nengine=postgresql\n\nconnection=postgresql://kiosk:secret@db/salon\n") << file
        << QString() << QStringLiteral("a password does not belong") << 4;
    // The quote is never closed, so libpq cannot split the string into parameters. The password
    // reason must still win over a syntax message.
    QTest::newRow("password in a connection string libpq cannot read")
        << QByteArray("[database]\nengine=postgresql\nconnection=host=db password='secret\n") << file << QString()
        << QStringLiteral("a password does not belong") << 3;
    QTest::newRow("password key") << QByteArray(
                                         "[database]\nengine=postgresql\nconnection=service=salon\npassword=secret\n")
                                  << file << QString() << QStringLiteral("a password does not belong") << 4;
    // The ban covers any section and letter case, even where the file engine would use no
    // connection at all.
    QTest::newRow("password key in another section, file engine")
        << QByteArray("[database]\nengine=sqlite\n[server]\nPassword = secret\n") << file << QString()
        << QStringLiteral("a password does not belong") << 4;

    QTest::newRow("unknown engine") << QByteArray("[database]\nengine=mysql\n") << file << QString()
                                    << QStringLiteral("unknown database engine \"mysql\"") << 2;
    QTest::newRow("empty connection string")
        << QByteArray("[database]\nengine=postgresql\nconnection=\n") << file << QString()
        << QStringLiteral("the PostgreSQL connection string (connection = ...) is empty") << 3;
    QTest::newRow("no connection string") << QByteArray("[database]\n\nengine=postgresql\n") << file << QString()
                                          << QStringLiteral("the PostgreSQL connection string") << 3;
    QTest::newRow("connection string libpq cannot read")
        << QByteArray("[database]\nengine=postgresql\nconnection=host\n") << file << QString()
        << QStringLiteral("missing \"=\" after \"host\"") << 3;
    QTest::newRow("unknown connection keyword")
        << QByteArray("[database]\nengine=postgresql\nconnection=hots=db\n") << file << QString()
        << QStringLiteral("invalid connection option \"hots\"") << 3;
    QTest::newRow("comma outside quotes")
        << QByteArray("[database]\nengine=postgresql\nconnection=host=a,b\n") << file << QString()
        << QStringLiteral("a connection string holding a comma must be written in double quotes") << 3;
    // In the connect options of a Qt database a semicolon separates one option from the next, so a
    // value holding one could not be passed on whole.
    QTest::newRow("semicolon in a value")
        << QByteArray("[database]\nengine=postgresql\nconnection=\"application_name='a;b'\"\n") << file << QString()
        << QStringLiteral("the value of \"application_name\" holds a \";\"") << 3;
    QTest::newRow("a line that is no key")
        << QByteArray("[database]\nengine=postgresql\nservice salon\nconnection=service=salon\n") << file << QString()
        << QStringLiteral("this is not a line of a settings file") << 3;
    QTest::newRow("unclosed section") << QByteArray("[database\nengine=sqlite\n") << file << QString()
                                      << QStringLiteral("this is not a line of a settings file") << 1;
}

void TestPostgresSettings::readSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, engine);
    QFETCH(QString, connection);
    QFETCH(QString, reason);
    QFETCH(int, line);

    WorkDir dir(0);
    dir.write(kFile, ini);
    const DatabaseSettings settings = readDatabaseSettings(kFile);
    if (reason.isEmpty()) {
        QCOMPARE(settings.error, QString());
        QCOMPARE(settings.engine, engine);
        QCOMPARE(settings.connection, connection);
        return;
    }
    const QString expected =
        QStringLiteral("The settings file kiosk.ini, line %1 cannot be used: %2").arg(line).arg(reason);
    QVERIFY2(settings.error.startsWith(expected), qPrintable(settings.error));
    // A refused file leaves the price list closed, and its secret is not shown.
    QCOMPARE(settings.engine, QString());
    QCOMPARE(settings.connection, QString());
    QVERIFY2(!settings.error.contains(QLatin1String("secret")), qPrintable(settings.error));
}

void TestPostgresSettings::absentFile()
{
    WorkDir dir(0);
    const DatabaseSettings settings = readDatabaseSettings(kFile);
    QCOMPARE(settings.engine, QString());
    QCOMPARE(settings.error, QString());

    // A settings file that cannot be read is refused, not passed over (a folder of that
    // name: root reads every file whatever its permissions).
    QVERIFY(QDir(dir.path()).mkdir(kFile));
    // No line is at fault when the file as a whole cannot be read, so this message has the file
    // name without a line number.
    const QString error = readDatabaseSettings(kFile).error;
    QVERIFY2(error.startsWith(QStringLiteral("The settings file kiosk.ini cannot be used:")), qPrintable(error));
}

// The expected options put every value in single quotes and follow libpq's own order of
// parameters, not the order in which they were written: host before dbname in the input comes back
// as dbname before host. Parameters that were not given are left out.
void TestPostgresSettings::connectOptions_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("error");
    QTest::newRow("service") << QStringLiteral("service=salon") << QStringLiteral("service='salon'") << QString();
    QTest::newRow("quoted value with a space and a quote")
        << QStringLiteral("host=/run/pg dbname='o\\'brien salon'")
        << QStringLiteral("dbname='o\\'brien salon' host='/run/pg'") << QString();
    QTest::newRow("address") << QStringLiteral("postgresql://kiosk@db:5433/salon?sslmode=require")
                             << QStringLiteral("user='kiosk' dbname='salon' host='db' port='5433' sslmode='require'")
                             << QString();
    QTest::newRow("nothing") << QStringLiteral("") << QString()
                             << QStringLiteral("the connection string names no connection parameter");
    // The two empty columns are not compared. The test recognises this row by its name and checks
    // the result itself, so the name must stay the same in both places.
    QTest::newRow("bad syntax") << QStringLiteral("host=") << QString() << QString();
}

void TestPostgresSettings::connectOptions()
{
    QFETCH(QString, connection);
    QFETCH(QString, options);
    QFETCH(QString, error);
    // Stays empty when the string is accepted; the last comparison checks that as well as the
    // reason for a refusal.
    QString why;
    const QString got = driverConnectOptions(connection, &why);
    if (QTest::currentDataTag() == QLatin1String("bad syntax")) {
        // "host=" is a keyword with an empty value: libpq reads it.
        QCOMPARE(got, QStringLiteral("host=''"));
        return;
    }
    QCOMPARE(got, options);
    QCOMPARE(why, error);
}

// The class with Q_OBJECT is declared in a .cpp file, so moc's output has to be included after it;
// without that the program does not link.
KIOSK_TEST_MAIN(TestPostgresSettings)
#include "tst_postgres_settings.moc"
