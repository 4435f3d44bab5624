// What differs between the database engines, without a window: each check runs once per
// engine, over an SQLite file and over a database of the private PostgreSQL server, with the
// same rows of data; what was written is read back with the engine's own tool (sqlite3, psql).
#include "databasesettings.h"
#include "errors.h"
#include "postgresengine.h"
#include "sqliteengine.h"
#include "table.h"
#include "tableengine.h"
#include "toolrun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

// Waits for the table's answer to its opening or to the write under way (the table works on a
// thread of its own): the refusal's words, empty where it went through.
QString answerOf(Table &table)
{
    // The two lambdas write into this local through a reference, so they must be disconnected
    // before the function returns while the table lives on.
    QString said;
    const auto refused = [&said](const QString &message) { said = message; };
    const QMetaObject::Connection written = QObject::connect(&table, &Table::writeFinished, refused);
    const QMetaObject::Connection opened = QObject::connect(&table, &Table::openFailed, refused);
    // Waiting spins the event loop, which lets the answer from the table's thread arrive. After 30
    // seconds the text becomes "no answer", so a table that hangs can't pass for one that
    // succeeded with an empty answer.
    if (!QTest::qWaitFor([&table] { return !table.isOpening() && !table.isBusy(); }, 30000))
        said = QStringLiteral("no answer");
    QObject::disconnect(written);
    QObject::disconnect(opened);
    return said;
}

// These words are the prefix of the row tags that engineName() reads back, and
// registryNamesEveryEngine() holds the registry to the same spelling and order.
const QString kSqlite = QStringLiteral("sqlite");
const QString kPostgres = QStringLiteral("postgresql");

// Whether libpq is mapped into this process.
bool libpqLoaded()
{
    // Linux lists every mapped library in this file. If it can't be opened the answer is false,
    // the same as for a library that is not there.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libpq.so");
}

} // namespace

// Qt Test calls initTestCase() once before the test slots and cleanup() after each data row,
// wherever they are declared. In between, openEngine() leaves the row's state in m_database and
// m_db; sql(), setUpTable() and the checks read it, and cleanup() closes the connection. The
// engine is not passed around: it comes from the tag of the running row, so these helpers belong
// inside a row tagged with an engine.
class TestTableEngine : public QObject
{
    Q_OBJECT

private slots:
    void logKeepsNoValues_data();
    void logKeepsNoValues();
    void initTestCase();
    void cleanup();

    void nullSafeEquals_data();
    void nullSafeEquals();
    void writtenKey_data();
    void writtenKey();
    void errorText_data();
    void errorText();
    void describe_data();
    void describe();
    void tableWritesEachEngine_data();
    void tableWritesEachEngine();
    void largeTableToldInSteps_data();
    void largeTableToldInSteps();

    void registryNamesEveryEngine();
    void settingsNameTheRegistrysEngines_data();
    void settingsNameTheRegistrysEngines();
    void onlyTheServerEngineLoadsLibpq_data();
    void onlyTheServerEngineLoadsLibpq();

private:
    // One row per engine for each case, as "engine: case".
    static void addRow(const char *name, const std::function<void(QTestData &)> &values);
    // The engine of the current row, its database made fresh with the script, and a
    // connection to it; the engine's own tool reads the database back with sql().
    std::unique_ptr<TableEngine> openEngine(const QString &script);
    // Where exitCode is left null, a failed statement shows only in the text that comes back.
    QString sql(const QString &statement, int *exitCode = nullptr) const;
    QString engineName() const;
    // The integer key that the engine assigns, as the table's column is declared.
    QString keyColumn() const;
    // A table "1" over the current row's database, as openEngine() made it.
    void setUpTable(Table &table) const;
    // Not a slot, so Qt Test doesn't run it as a test of its own; tableWritesEachEngine() calls it
    // and catches what it throws.
    void tableWrites();

    // Becomes the current directory, so the relative names tavum.mdb and kiosk.ini land here. It
    // is removed with its contents when the test object goes.
    QTemporaryDir m_dir;
    // An absolute path: libpq takes a host that begins with a slash for the directory of the
    // server's Unix socket.
    QString m_pgHost;
    QString m_database; // the current row's PostgreSQL database
    // The connection the test itself holds, apart from the one a Table opens. It must be reset
    // before its name can be removed from Qt's list of connections.
    QSqlDatabase m_db;
    // Shared by database names and connection names. A PostgreSQL row takes two numbers, say
    // e<pid>_1 and then engine#2, and an SQLite row takes one, so no name comes twice in a run.
    int m_serial = 0;
};

void TestTableEngine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The file engine, the sqlite3 tool and the settings tests all use relative names, so this has
    // to come before any of them.
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const QString link = qEnvironmentVariable("KIOSK_PG_HOST");
    QVERIFY2(!link.isEmpty(), "KIOSK_PG_HOST is not set: the test needs the private PostgreSQL server");
    // Follows symbolic links to the real directory. The result is empty where the path does not
    // exist, which the next check catches.
    m_pgHost = QFileInfo(link).canonicalFilePath();
    QVERIFY(!m_pgHost.isEmpty());
}

void TestTableEngine::cleanup()
{
    // The name is read first, because the handle no longer knows it once it is reset. Qt wants no
    // QSqlDatabase copy in use when a connection is removed, so the order is close, reset, remove.
    // Tests that never connected have an empty name and skip the removal. This also makes a second
    // call harmless: tableWrites() and largeTableToldInSteps() call it themselves, and Qt Test
    // calls it again after the row.
    const QString name = m_db.connectionName();
    m_db.close();
    m_db = QSqlDatabase();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

QString TestTableEngine::engineName() const
{
    // The tag "postgresql: two nulls" gives "postgresql". Case names may hold further colons, as
    // in "no value: every column its default", since only the first section is taken.
    return QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0);
}

void TestTableEngine::addRow(const char *name, const std::function<void(QTestData &)> &values)
{
    // The callback runs at once, once per engine, so callers may capture their locals by
    // reference.
    for (const QString &engine : {kSqlite, kPostgres})
        values(QTest::newRow(qPrintable(engine + QStringLiteral(": ") + QLatin1String(name))));
}

QString TestTableEngine::sql(const QString &statement, int *exitCode) const
{
    // Both branches must print alike, because the tests compare against one expected text. In its
    // default list mode sqlite3 writes a row as 5|Омбре|1200, with nothing between the bars for a
    // null.
    if (engineName() == kSqlite)
        return runTool(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("tavum.mdb")}, statement,
                       exitCode);
    // -X leaves out the user's psqlrc and -q the notices about finished commands; -At prints bare
    // rows with | between the values, matching sqlite3. ON_ERROR_STOP makes psql end with a
    // non-zero code at the first failed statement, which openEngine() relies on to notice a broken
    // script.
    return runTool(QStringLiteral("psql"),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"), QStringLiteral("-v"),
                    QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"), m_pgHost, QStringLiteral("-U"),
                    QStringLiteral("kiosk"), QStringLiteral("-d"), m_database},
                   statement, exitCode);
}

QString TestTableEngine::keyColumn() const
{
    // In SQLite a column typed exactly INTEGER PRIMARY KEY is another name for the rowid, and so
    // gets its number from the database. GENERATED ALWAYS makes PostgreSQL do the same and refuse
    // a number given by a plain INSERT, so the test scripts leave this column out.
    return engineName() == kSqlite ? QStringLiteral("\"Код\" INTEGER PRIMARY KEY")
                                   : QStringLiteral("\"Код\" integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
}

void TestTableEngine::setUpTable(Table &table) const
{
    table.setTableName(QStringLiteral("1"));
    // The table gets an engine object of its own, aimed at the database that openEngine() made in
    // the same row. For PostgreSQL that means m_database must already be set.
    if (engineName() == kSqlite)
        table.setEngine(std::make_unique<SqliteEngine>(QStringLiteral("tavum.mdb")));
    else
        table.setEngine(
            std::make_unique<PostgresEngine>(QStringLiteral("host=%1 user=kiosk dbname=%2").arg(m_pgHost, m_database)));
}

std::unique_ptr<TableEngine> TestTableEngine::openEngine(const QString &script)
{
    std::unique_ptr<TableEngine> engine;
    int rc = 0;
    if (engineName() == kSqlite) {
        // A file left by the row before would make the script's CREATE TABLE fail; sqlite3 creates
        // the file anew.
        QFile::remove(QStringLiteral("tavum.mdb"));
        sql(script, &rc);
        engine = std::make_unique<SqliteEngine>(QStringLiteral("tavum.mdb"));
    } else {
        // The process id keeps two runs against one server apart, and the serial number keeps the
        // rows of one run apart.
        m_database = QStringLiteral("e%1_%2").arg(::getpid()).arg(++m_serial);
        // A client has to be connected to some database to create another, so this goes through
        // the standard "postgres" database; sql() would try to connect to the one that does not
        // exist yet.
        runTool(QStringLiteral("psql"),
                {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), m_pgHost, QStringLiteral("-U"),
                 QStringLiteral("kiosk"), QStringLiteral("-d"), QStringLiteral("postgres")},
                QStringLiteral("CREATE DATABASE \"%1\"").arg(m_database), &rc);
        // The script runs in the new database, so it waits for the creation to succeed. Otherwise
        // rc keeps the first failure.
        if (rc == 0)
            sql(script, &rc);
        engine =
            std::make_unique<PostgresEngine>(QStringLiteral("host=%1 user=kiosk dbname=%2").arg(m_pgHost, m_database));
    }
    // Only a warning: the function still returns an engine, and it is left to the checks of the
    // row to fail.
    if (rc != 0)
        qWarning("the database could not be made");
    // The connection is kept in m_db and not in the returned engine, so a caller that drops the
    // result still has an open connection until cleanup().
    m_db = engine->connect(QStringLiteral("engine#%1").arg(++m_serial));
    return engine;
}

// ---- null-safe equality -----------------------------------------------------------------

void TestTableEngine::nullSafeEquals_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("bound");
    QTest::addColumn<bool>("equal");
    // An invalid variant without a type; nullSafeEquals() replaces it with a null of the column's
    // type before binding.
    const QVariant null;
    addRow("two nulls", [&](QTestData &row) { row << "n" << null << null << true; });
    addRow("a null and a number", [&](QTestData &row) { row << "n" << null << QVariant(5) << false; });
    addRow("a number and a null", [&](QTestData &row) { row << "n" << QVariant(5) << null << false; });
    addRow("the same number", [&](QTestData &row) { row << "n" << QVariant(5) << QVariant(5) << true; });
    addRow("two numbers", [&](QTestData &row) { row << "n" << QVariant(5) << QVariant(6) << false; });
    addRow("the same text", [&](QTestData &row) {
        row << "t" << QVariant(QStringLiteral("Омбре")) << QVariant(QStringLiteral("Омбре")) << true;
    });
    addRow("a text and a null",
           [&](QTestData &row) { row << "t" << QVariant(QStringLiteral("Омбре")) << null << false; });
    // QString("") is empty but not null, so it is stored as ''. A condition that took '' and NULL
    // for the same thing would count one row here instead of none.
    addRow("an empty text and a null", [&](QTestData &row) { row << "t" << QVariant(QString("")) << null << false; });
}

void TestTableEngine::nullSafeEquals()
{
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, bound);
    QFETCH(bool, equal);
    const auto engine = openEngine(QStringLiteral("CREATE TABLE \"e\" (\"n\" integer, \"t\" text);"));
    QSqlQuery query(m_db);
    // One row goes in, holding the stored value in the tested column and NULL in the other. A null
    // is bound with the type of its column, integer for "n" and text for "t".
    engine->run(query, QStringLiteral("INSERT INTO \"e\" (\"%1\") VALUES (?)").arg(column),
                {stored.isNull()
                     ? QVariant(QMetaType(column == QLatin1String("n") ? QMetaType::Int : QMetaType::QString))
                     : stored});
    const QString condition = engine->nullSafeEquals(quotedIdentifier(column));
    // The condition holds one placeholder, for the value.
    QCOMPARE(condition.count(QLatin1Char('?')), 1);
    const QVariant typedBound =
        bound.isNull() ? QVariant(QMetaType(column == QLatin1String("n") ? QMetaType::Int : QMetaType::QString))
                       : bound;
    // With a single row in the table the count is 1 where the condition holds and 0 where it
    // doesn't. A plain "=" would pass the rows with two numbers but count 0 for two nulls, because
    // in SQL NULL = NULL is not true.
    engine->run(query, QStringLiteral("SELECT count(*) FROM \"e\" WHERE ") + condition, {typedBound});
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), equal ? 1 : 0);
}

// ---- the written row's key --------------------------------------------------------------

void TestTableEngine::writtenKey_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<bool>("written");
    addRow("values for some columns", [](QTestData &row) {
        row << "w" << QStringList{QStringLiteral("\"Название\""), QStringLiteral("\"Цена(тг)\"")} << true;
    });
    addRow("one value", [](QTestData &row) { row << "w" << QStringList{QStringLiteral("\"Цена(тг)\"")} << true; });
    // The column list is empty, so insertStatement() has to produce a statement that is valid
    // without any columns or placeholders.
    addRow("no value: every column its default", [](QTestData &row) { row << "w" << QStringList() << true; });
    // A trigger that drops the row leaves no key, not an earlier row's.
    addRow("a row the table's trigger drops",
           [](QTestData &row) { row << "dropped" << QStringList{QStringLiteral("\"Цена(тг)\"")} << false; });
}

void TestTableEngine::writtenKey()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(bool, written);
    const bool onFile = engineName() == kSqlite;
    const QString key = keyColumn();
    QString script;
    // Both tables have the same shape, so the same INSERT fits either and the trigger is the one
    // difference between them.
    for (const char *name : {"w", "dropped"})
        script += QStringLiteral("CREATE TABLE \"%1\" (%2, \"Название\" text DEFAULT 'без названия',"
                                 " \"Цена(тг)\" integer);")
                      .arg(QLatin1String(name), key);
    // Both triggers drop the row without raising an error: RAISE(IGNORE) abandons the insert in
    // SQLite, and a BEFORE trigger that returns NULL skips the row in PostgreSQL. The statement
    // therefore succeeds, and only the missing key tells that nothing was written.
    script += onFile
                  ? QStringLiteral("CREATE TRIGGER \"drop\" BEFORE INSERT ON \"dropped\" BEGIN SELECT RAISE(IGNORE); "
                                   "END;")
                  : QStringLiteral("CREATE FUNCTION drop_row() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN "
                                   "NULL; END$$; CREATE TRIGGER drop_row BEFORE INSERT ON \"dropped\" FOR EACH ROW "
                                   "EXECUTE FUNCTION drop_row();");
    // Rows already there: the new row's key is none of theirs.
    script += QStringLiteral("INSERT INTO \"w\" (\"Цена(тг)\") VALUES (1), (2), (3);");
    const auto engine = openEngine(script);

    QSqlQuery query(m_db);
    // A row the connection wrote before, so that a key left over from it would show.
    engine->run(
        query,
        engine->insertStatement(QStringLiteral("\"w\""), {QStringLiteral("\"Цена(тг)\"")}, QStringLiteral("\"Код\"")),
        {QVariant(4)});
    // The script's three rows took keys 1 to 3, so this one is 4 and the row under test must be 5.
    QCOMPARE(engine->writtenKey(query).toInt(), 4);

    // Values are bound by position, so they are added in the order of the columns: name first,
    // then price.
    QVariantList binds;
    if (columns.contains(QStringLiteral("\"Название\"")))
        binds << QStringLiteral("Омбре");
    if (columns.contains(QStringLiteral("\"Цена(тг)\"")))
        binds << 1200;
    engine->run(query, engine->insertStatement(quotedIdentifier(table), columns, QStringLiteral("\"Код\"")), binds);
    const QVariant got = engine->writtenKey(query);
    // The key must be an invalid variant, neither 0 nor the 4 of the insert before. SQLite's last
    // inserted rowid still stands at 4 here, since a dropped row does not change it.
    if (!written) {
        QVERIFY2(!got.isValid(), qPrintable(got.toString()));
        QCOMPARE(sql(QStringLiteral("SELECT count(*) FROM \"dropped\";")), QStringLiteral("0"));
        return;
    }
    QCOMPARE(got.toInt(), 5);
    // A column left out of the INSERT takes its default: the name has one in the script, while the
    // price has none and stays null, which prints as nothing. The three cases read 5|Омбре|1200,
    // 5|без названия|1200 and 5|без названия| in turn.
    const QString name =
        columns.contains(QStringLiteral("\"Название\"")) ? QStringLiteral("Омбре") : QStringLiteral("без названия");
    const QString price = columns.contains(QStringLiteral("\"Цена(тг)\"")) ? QStringLiteral("1200") : QString();
    // Keys above 4 leave out the three rows of the script and the one written first, so the output
    // is the tested row alone.
    QCOMPARE(sql(QStringLiteral("SELECT \"Код\", \"Название\", \"Цена(тг)\" FROM \"w\" WHERE \"Код\" > 4;")),
             QStringLiteral("5|%1|%2").arg(name, price));
}

// ---- the engine's words for an error ----------------------------------------------------

void TestTableEngine::errorText_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariantList>("binds");
    QTest::addColumn<QString>("message");
    // Makes the two rows itself instead of through addRow(), because the expected words differ
    // between the engines while the statement and its values are the same.
    const auto add = [](const char *name, const QString &statement, const QVariantList &binds, const char *onFile,
                        const char *onServer) {
        QTest::newRow(qPrintable(kSqlite + QStringLiteral(": ") + QLatin1String(name)))
            << statement << binds << QString::fromUtf8(onFile);
        QTest::newRow(qPrintable(kPostgres + QStringLiteral(": ") + QLatin1String(name)))
            << statement << binds << QString::fromUtf8(onServer);
    };
    add("a table that is not there", QStringLiteral("SELECT * FROM \"нет\""), {}, "no such table: нет",
        "relation \"нет\" does not exist");
    // Key 1 is taken as well, so this row breaks two rules at once; both engines name the missing
    // "t" first.
    add("a value the column requires", QStringLiteral("INSERT INTO \"e\" (\"n\") VALUES (?)"), {QVariant(1)},
        "NOT NULL constraint failed: e.t", "null value in column \"t\" of relation \"e\" violates not-null constraint");
    // The server names an unnamed check after the table and the column, hence e_n_check. SQLite
    // quotes the condition itself, so its words follow the spelling in the CREATE TABLE of
    // errorText().
    add("a value the column's check refuses", QStringLiteral("INSERT INTO \"e\" (\"n\", \"t\") VALUES (?, ?)"),
        {QVariant(-1), QVariant(QStringLiteral("x"))}, "CHECK constraint failed: n >= 0",
        "new row for relation \"e\" violates check constraint \"e_n_check\"");
    add("a key already there", QStringLiteral("INSERT INTO \"e\" (\"n\", \"t\") VALUES (?, ?)"),
        {QVariant(1), QVariant(QStringLiteral("x"))}, "UNIQUE constraint failed: e.n",
        "duplicate key value violates unique constraint \"e_pkey\"");
    add("a statement that is no SQL", QStringLiteral("SELEKT 1"), {}, "near \"SELEKT\": syntax error",
        "syntax error at or near \"SELEKT\"");
}

void TestTableEngine::errorText()
{
    QFETCH(QString, statement);
    QFETCH(QVariantList, binds);
    QFETCH(QString, message);
    // The row with key 1 is there for the duplicate key case, and "t" is NOT NULL for the case
    // that leaves it out.
    const auto engine = openEngine(QStringLiteral("CREATE TABLE \"e\" (\"n\" integer PRIMARY KEY CHECK (n >= 0),"
                                                  " \"t\" text NOT NULL); INSERT INTO \"e\" VALUES (1, 'один');"));
    // Declared outside the try block, so that its last error can still be read after the
    // exception.
    QSqlQuery query(m_db);
    QString got;
    // Stays empty if run() does not throw, so a statement that unexpectedly succeeds fails the
    // comparison below.
    try {
        engine->run(query, statement, binds);
    } catch (const EDatabaseError &error) {
        got = error.message();
    }
    // The engine's words as the error box shows them: one line, without the server's
    // severity or the error's code.
    QCOMPARE(got, message);
    // The same words must come from the query's own error, not just from the exception that run()
    // threw.
    QCOMPARE(engine->errorText(query.lastError()), message);
}

// ---- what a table's columns are, and whether the connection may change it ----------------

void TestTableEngine::describe_data()
{
    QTest::addColumn<QString>("fileSql");
    QTest::addColumn<QString>("serverSql");
    // Each column as "name:kind", with "!" where the database assigns it.
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("fileIdentity");
    QTest::addColumn<QString>("serverIdentity");
    QTest::addColumn<bool>("fileWrites");
    QTest::addColumn<bool>("serverWrites");
    const QString typed =
        QStringLiteral("\"t\" text, \"i\" integer, \"r\" real, \"n\" numeric(10,2), \"v\" varchar(20)");
    // The columns must read the same on both engines, while the identity and the right to write
    // are given for each one separately.
    const auto add = [&](const char *name, const QString &file, const QString &server, const QStringList &columns,
                         const char *fileIdentity, const char *serverIdentity, bool fileWrites, bool serverWrites) {
        addRow(name, [&](QTestData &row) {
            row << file << server << columns << QString::fromUtf8(fileIdentity) << QString::fromUtf8(serverIdentity)
                << fileWrites << serverWrites;
        });
    };
    // Declared types are reduced to a few kinds: numeric(10,2) becomes numeric and varchar(20)
    // becomes text. The key carries "!" because the database assigns it, and it also serves as the
    // row's identity.
    add("typed columns and a key the database assigns",
        QStringLiteral("CREATE TABLE \"1\" (\"Код\" INTEGER PRIMARY KEY, %1);").arg(typed),
        QStringLiteral("CREATE TABLE \"1\" (\"Код\" integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY, %1);").arg(typed),
        {QStringLiteral("Код:integer!"), QStringLiteral("t:text"), QStringLiteral("i:integer"),
         QStringLiteral("r:real"), QStringLiteral("n:numeric"), QStringLiteral("v:text")},
        "\"Код\"", "\"Код\"", true, true);
    // No key: the file names its rows by the rowid; the server has no lasting name for a row,
    // so its table can only be read.
    add("no key", QStringLiteral("CREATE TABLE \"1\" (\"t\" text, \"i\" integer);"),
        QStringLiteral("CREATE TABLE \"1\" (\"t\" text, \"i\" integer);"),
        {QStringLiteral("t:text"), QStringLiteral("i:integer")}, "rowid", "ctid", true, false);
    // A view shows rows that it cannot name for a write: read only, on both.
    add("a view",
        QStringLiteral("CREATE TABLE \"2\" (\"Код\" INTEGER PRIMARY KEY, \"t\" text);"
                       "CREATE VIEW \"1\" AS SELECT * FROM \"2\";"),
        QStringLiteral("CREATE TABLE \"2\" (\"Код\" integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY, \"t\" text);"
                       "CREATE VIEW \"1\" AS SELECT * FROM \"2\";"),
        {QStringLiteral("Код:integer"), QStringLiteral("t:text")}, "rowid", "ctid", false, false);
    // In SQLite a real column called rowid hides the built-in name, so "rowid" would read that
    // text column and not the row's number. The identity has to be the key column.
    add("a key the database assigns, with a column named rowid",
        QStringLiteral("CREATE TABLE \"1\" (\"Код\" INTEGER PRIMARY KEY, \"rowid\" text);"),
        QStringLiteral(
            "CREATE TABLE \"1\" (\"Код\" integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY, \"rowid\" text);"),
        {QStringLiteral("Код:integer!"), QStringLiteral("rowid:text")}, "\"Код\"", "\"Код\"", true, true);
}

void TestTableEngine::describe()
{
    QFETCH(QString, fileSql);
    QFETCH(QString, serverSql);
    QFETCH(QStringList, columns);
    QFETCH(QString, fileIdentity);
    QFETCH(QString, serverIdentity);
    QFETCH(bool, fileWrites);
    QFETCH(bool, serverWrites);
    const bool onFile = engineName() == kSqlite;
    const auto engine = openEngine(onFile ? fileSql : serverSql);
    QVector<TableField> fields;
    // The fields go in with nothing but their names; describe() fills in the kind and the
    // read-only mark that are compared below.
    for (const QString &column : columns)
        fields.append(TableField{column.section(QLatin1Char(':'), 0, 0)});
    const QString identity = engine->describe(m_db, QStringLiteral("1"), fields);
    QCOMPARE(identity, onFile ? fileIdentity : serverIdentity);
    // Indexed by the value of field.kind, so the order here must follow the order of the kinds in
    // TableField. A value past the end gives an empty word, which fails the comparison.
    static const QStringList kinds = {QStringLiteral("integer"), QStringLiteral("real"), QStringLiteral("numeric"),
                                      QStringLiteral("text"), QStringLiteral("any")};
    QStringList got;
    // Rebuilds the notation of the data rows: an integer field "Код" that is read only becomes
    // "Код:integer!".
    for (const TableField &field : fields)
        got << field.name + QLatin1Char(':') + kinds.value(field.kind) +
                   (field.readOnly ? QStringLiteral("!") : QString());
    QCOMPARE(got, columns);
    QCOMPARE(engine->canWrite(m_db, QStringLiteral("1")), onFile ? fileWrites : serverWrites);
}

// ---- the table over each engine ---------------------------------------------------------

void TestTableEngine::tableWritesEachEngine_data()
{
    // The value is never fetched. The column and its rows exist so that the test runs once per
    // engine, with a tag for engineName() to read.
    QTest::addColumn<int>("dummy");
    addRow("seed", [](QTestData &row) { row << 0; });
}

void TestTableEngine::tableWritesEachEngine()
{
    // Turns a database error into a failed check that shows the engine's message. A failed check
    // inside tableWrites() returns from that function alone, so nothing may follow the call here.
    try {
        tableWrites();
    } catch (const EDatabaseError &error) {
        QFAIL(qPrintable(error.message()));
    }
}

void TestTableEngine::tableWrites()
{
    openEngine(QStringLiteral("CREATE TABLE \"1\" (%1, \"Название\" text, \"Цена(тг)\" integer);"
                              "INSERT INTO \"1\" (\"Название\", \"Цена(тг)\") VALUES ('Омбре', 1200), (NULL, 900);")
                   .arg(keyColumn()));
    // Closes the test's own connection first, so that the table works over the database through
    // its own.
    cleanup();
    Table table;
    setUpTable(table);
    table.open();
    // The empty text means that the opening went through; before this answer the record count and
    // the fields below could not be relied on.
    QCOMPARE(answerOf(table), QString());
    QVERIFY(table.canModify());
    QCOMPARE(table.recordCount(), 2);
    const int name = table.findField(QStringLiteral("Название"));
    const int price = table.findField(QStringLiteral("Цена(тг)"));

    // A change of a row whose name is null: the null-safe check finds it.
    table.moveTo(1);
    // Row 1 is the second one, with key 2, a null name and the price 900.
    table.edit();
    table.setText(name, QStringLiteral("Пучок"));
    table.setText(price, QStringLiteral("1800"));
    table.post();
    // The write must be answered before append() starts the next change, and an empty answer shows
    // that it was accepted.
    QCOMPARE(answerOf(table), QString());
    // A new row: the engine gives its key.
    table.append();
    // The name is left alone, so it reaches the database as NULL and not as an empty default: the
    // read-back below shows 3||700.
    table.setText(price, QStringLiteral("700"));
    table.post();
    QCOMPARE(answerOf(table), QString());
    // Rows count from 0 and keys from 1, so the appended row has index 2 and key 3. The number was
    // given by the database, and the table must have taken it over without being opened again.
    QCOMPARE(table.value(2, table.findField(QStringLiteral("Код"))).toInt(), 3);
    QCOMPARE(sql(QStringLiteral("SELECT \"Код\", \"Название\", \"Цена(тг)\" FROM \"1\" ORDER BY 1;")),
             QStringLiteral("1|Омбре|1200\n2|Пучок|1800\n3||700"));

    // Another program changed the row meanwhile: the change is refused in the table's words.
    sql(QStringLiteral("UPDATE \"1\" SET \"Цена(тг)\" = 1300 WHERE \"Код\" = 1;"));
    // The table still holds the price 1200 that it read at the opening, while the database now has
    // 1300. The write looks for the row with its old values, finds none and is refused.
    table.moveTo(0);
    table.edit();
    table.setText(price, QStringLiteral("1250"));
    table.post();
    const QString refusal = answerOf(table);
    QVERIFY2(refusal.startsWith(QStringLiteral("Row cannot be located for updating")), qPrintable(refusal));
    // The other program's 1300 must survive: neither 1250 nor the old 1200 may be there.
    QCOMPARE(sql(QStringLiteral("SELECT \"Цена(тг)\" FROM \"1\" WHERE \"Код\" = 1;")), QStringLiteral("1300"));
    // Drops the change that was refused before the table is closed.
    table.cancel();
    table.close();
}

// ---- the registry of engines and the settings file --------------------------------------

void TestTableEngine::largeTableToldInSteps_data()
{
    QTest::addColumn<int>("dummy");
    addRow("140,000 rows", [](QTestData &row) { row << 0; });
}

void TestTableEngine::largeTableToldInSteps()
{
    // The grid is told of a large table's rows in steps after the opening, the table busy
    // until the last one; opened() comes once, after it. A row is read once it is asked for.
    openEngine(QStringLiteral("CREATE TABLE \"1\" (%1, \"Название\" text);"
                              "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 140000)"
                              " INSERT INTO \"1\" (\"Название\") SELECT 'Услуга ' || i FROM c;")
                   .arg(keyColumn()));
    // As in tableWrites(), the connection used for the setup is closed before the table opens its
    // own.
    cleanup();
    Table table;
    setUpTable(table);
    QStringList told; // the row count and whether the table was busy, at each step
    int opened = 0;
    // Connected before open(), so that no step is missed. The handler asks the table itself, which
    // checks that the row count and the busy state are already right at the moment of the signal.
    QObject::connect(&table, &Table::rowsInserted, [&] {
        told << QStringLiteral("%1%2")
                    .arg(table.recordCount())
                    .arg(table.isBusy() ? QStringLiteral(" busy") : QString());
    });
    QObject::connect(&table, &Table::opened, [&] {
        ++opened;
        told << QStringLiteral("opened");
    });
    table.open();
    QCOMPARE(answerOf(table), QString());
    // The steps are 65536 rows long: 65536, then 131072, then the remaining 8928 to make 140000.
    // The last step is no longer busy, and opened() follows it.
    QCOMPARE(told.join(QLatin1Char(',')), QStringLiteral("65536 busy,131072 busy,140000,opened"));
    QCOMPARE(opened, 1);

    const int name = table.findField(QStringLiteral("Название"));
    // The first rows are there after the opening without being asked for, at least up to index
    // 255, while a row far down is counted but not yet read.
    QVERIFY(table.isRead(255));
    QVERIFY(!table.isRead(100000));
    // The call returns a null value at once and does not wait; it is also the request that makes
    // the table read this part, which the next line waits for.
    QVERIFY(table.value(100000, name).isNull());
    QVERIFY(QTest::qWaitFor([&] { return table.isRead(100000); }, 10000));
    // Index 100000 is the 100001st row, and the script numbers its rows from 1.
    QCOMPARE(table.value(100000, name).toString(), QStringLiteral("Услуга 100001"));
    QCOMPARE(table.value(139999, name).toString(), QString()); // another page, not read
}

void TestTableEngine::registryNamesEveryEngine()
{
    QStringList names;
    for (const EngineKind &kind : engineKinds())
        names << QLatin1String(kind.name);
    // The order counts as well: the first entry is the default, and the checks below take
    // PostgreSQL by its index 1.
    QCOMPARE(names, QStringList({kSqlite, kPostgres}));
    // The name is found whatever its case. Comparing addresses shows that the result points into
    // the registry itself and is not a copy.
    QCOMPARE(engineKind(QStringLiteral("PostgreSQL")), &engineKinds()[1]);
    QCOMPARE(engineKind(QStringLiteral("mysql")), nullptr);
    // The file is the default, and takes no connection string.
    QVERIFY(!engineKinds().front().usesConnection);
    QVERIFY(engineKinds()[1].usesConnection);
}

void TestTableEngine::settingsNameTheRegistrysEngines_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("error");
    // An empty engine name stands for the default file engine. Naming sqlite outright gives the
    // same empty name, so callers see one form for both.
    QTest::newRow("no engine") << QByteArray("[database]\n") << QString() << QString();
    QTest::newRow("sqlite") << QByteArray("[database]\nengine = sqlite\n") << QString() << QString();
    QTest::newRow("postgresql") << QByteArray("[database]\nengine = postgresql\nconnection = service=salon\n")
                                << kPostgres << QString();
    QTest::newRow("unknown engine")
        << QByteArray("[database]\nengine = oracle\n") << QString()
        << QStringLiteral(
               "The settings file kiosk.ini, line 2 cannot be used: unknown database engine \"oracle\" (known: sqlite, "
               "postgresql)");
    // The file engine reads no connection string, but a password in one is still refused.
    QTest::newRow("sqlite, a password in an address")
        << QByteArray("[database]\nengine = sqlite\nconnection = postgresql://kiosk:secret@db/salon\n") << QString()
        << QStringLiteral("The settings file kiosk.ini, line 3 cannot be used: a password does not belong in the "
                          "settings file. Keep it in ~/.pgpass, or in the file that PGPASSFILE names");
}

void TestTableEngine::settingsNameTheRegistrysEngines()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, engine);
    QFETCH(QString, error);
    QFile file(QStringLiteral("kiosk.ini"));
    // Truncate matters if an earlier row failed before removing its file: the new text must not
    // keep the tail of a longer old one.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(ini);
    file.close();
    const DatabaseSettings settings = readDatabaseSettings(QStringLiteral("kiosk.ini"));
    // The error is compared first, so that a refused file shows its message and not just a
    // differing engine name.
    QCOMPARE(settings.error, error);
    QCOMPARE(settings.engine, engine);
    QFile::remove(QStringLiteral("kiosk.ini"));
}

void TestTableEngine::onlyTheServerEngineLoadsLibpq_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("loaded");
    // A connection string is present in all four rows. What decides about libpq is the engine's
    // name, not the string.
    QTest::newRow("sqlite with a connection string")
        << QByteArray("[database]\nengine = sqlite\nconnection = service=salon\n") << false;
    QTest::newRow("no engine") << QByteArray("[database]\nconnection = host=db dbname=salon\n") << false;
    QTest::newRow("an unknown engine") << QByteArray("[database]\nengine = oracle\nconnection = service=salon\n")
                                       << false;
    QTest::newRow("postgresql") << QByteArray("[database]\nengine = postgresql\nconnection = service=salon\n") << true;
}

void TestTableEngine::onlyTheServerEngineLoadsLibpq()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, loaded);
    // A process of its own reads the file, one that has loaded nothing yet.
    QFile file(QStringLiteral("kiosk.ini"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(ini);
    file.close();
    // A library once loaded stays mapped, and the PostgreSQL rows run earlier in this process have
    // loaded libpq, so looking at this process would prove nothing.
    QProcess reader;
    // Starts this same program in the mode handled at the top of main(). The child inherits the
    // current directory, so the relative file name leads it to the file just written.
    reader.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read-settings"), file.fileName()});
    QVERIFY(reader.waitForFinished(30000));
    // Exit code 1 means that libpq was mapped before the settings were read, which would make the
    // output meaningless.
    QCOMPARE(reader.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(),
             loaded ? QStringLiteral("libpq loaded") : QStringLiteral("libpq not loaded"));
    QFile::remove(QStringLiteral("kiosk.ini"));
}

// ---- the technician's log -----------------------------------------------------------------

void TestTableEngine::logKeepsNoValues_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("logged");
    // Quotes alone don't decide what is hidden: the refused value becomes "…", while the rows
    // below keep quoted names of columns, relations, sockets and files, which a technician needs.
    QTest::newRow("a refused value") << "invalid input syntax for type integer: \"+-5\""
                                     << "invalid input syntax for type integer: \"…\"";
    QTest::newRow("a column's name")
        << "null value in column \"Название\" of relation \"1\" violates not-null constraint"
        << "null value in column \"Название\" of relation \"1\" violates not-null constraint";
    QTest::newRow("a server's socket")
        << "connection to server on socket \"/tmp/s/.s.PGSQL.5432\" failed: No such file or directory"
        << "connection to server on socket \"/tmp/s/.s.PGSQL.5432\" failed: No such file or directory";
    // Single quotes are covered too, and the quotes themselves stay, so the log still shows where
    // a value stood.
    QTest::newRow("a value in single quotes") << "'+-5' is not a valid integer value"
                                              << "'…' is not a valid integer value";
    QTest::newRow("a file's name") << "Could not open file \"/home/k/1.mp3\" for reading."
                                   << "Could not open file \"/home/k/1.mp3\" for reading.";
    QTest::newRow("no quotes") << "Row cannot be located for updating."
                               << "Row cannot be located for updating.";
}

void TestTableEngine::logKeepsNoValues()
{
    QFETCH(QString, message);
    QFETCH(QString, logged);
    // logSafe() works on the text alone, so this test needs no engine and its tags carry no engine
    // name.
    QCOMPARE(logSafe(message), logged);
}

int main(int argc, char **argv)
{
    // The settings reader alone, in a fresh process: whether reading the file loaded libpq.
    if (argc == 3 && qstrcmp(argv[1], "--read-settings") == 0) {
        // This mode leaves before the test object is made, so nothing of the tests can load a
        // database library first.
        QCoreApplication app(argc, argv);
        // If libpq is already there, the question can't be answered; the exit code tells the
        // parent so.
        if (libpqLoaded())
            return 1;
        // The settings are thrown away and an error in them is ignored, as the row with an unknown
        // engine needs: what counts is which libraries the reading brought in.
        readDatabaseSettings(QString::fromLocal8Bit(argv[2]));
        std::printf("%s\n", libpqLoaded() ? "libpq loaded" : "libpq not loaded");
        return 0;
    }
    // The tests open no window, so the core application is enough; it provides the event loop that
    // the table's signals and the waits need.
    QCoreApplication app(argc, argv);
    TestTableEngine test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tableengine.moc"
