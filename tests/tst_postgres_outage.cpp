// The server goes away while the kiosk runs: the next write is refused in the error box with
// the row kept in editing, and once the server is back the next attempt writes it, once.
// The kiosk works on the private server that only this test stops and starts. A connection
// cut just after the server took a COMMIT, before its answer came back, leaves the kiosk
// unsure whether the write landed: the next attempt still writes it only once. A server that
// takes the connection and never answers, or one frozen during a write, holds neither
// start-up nor the screens: its box comes when the deadline passes.
#include "testutil.h"

#include "Unit1.h"
#include "Unit11.h"
#include "commitcutter.h"
#include "datasource.h"
#include "dbgrid.h"
#include "errors.h"
#include "pgserver.h"
#include "pricelistui.h"
#include "startup.h"
#include "table.h"
#include "widgets.h"

#include <QLineEdit>
#include <QProcess>
#include <QTemporaryFile>

#include <cstdio>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace pricelistui;

namespace {

QString seedWith(const QStringList &rows, int code, const QString &price)
{
    // The seed's row of that "Код" with another price.
    for (const QString &row : rows) {
        QStringList values = row.split(QLatin1Char('|'));
        if (values.value(0).toInt() == code) {
            values[Price] = price;
            return values.join(QLatin1Char('|'));
        }
    }
    return QString();
}

// A server that takes the connection and never answers (a link gone half-dead): a loopback
// listener whose connections the system accepts and nobody reads or answers.
class SilentListener
{
public:
    SilentListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_socket, 16) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            qWarning("the silent listener could not listen");
        else
            m_port = ntohs(address.sin_port);
    }
    ~SilentListener()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

// What the program writes on its standard error while it lives: the technician's log lines.
class LogCapture
{
public:
    LogCapture()
    {
        if (!m_file.open())
            qWarning("no file for standard error");
        std::fflush(stderr);
        // Kept from the programs the test starts (a server started again would hold it open).
        m_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~LogCapture()
    {
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        // What else was said stays to be read.
        const QByteArray said = everything();
        std::fwrite(said.constData(), 1, size_t(said.size()), stderr);
    }
    // The log's lines of that area, without "laventira: AREA: ".
    QStringList lines(const char *area) const
    {
        const QString prefix = QStringLiteral("laventira: %1: ").arg(QLatin1String(area));
        QStringList found;
        for (const QString &line : QString::fromUtf8(everything()).split(QLatin1Char('\n'))) {
            if (line.startsWith(prefix))
                found << line.mid(prefix.size());
        }
        return found;
    }
    QByteArray everything() const
    {
        QFile file(m_file.fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

// A primary server and its streaming standby, private to the test, each reachable through a
// socket folder of its own (made as a salon makes them: the standby with pg_basebackup -R).
class StandbyPair
{
public:
    StandbyPair()
    {
        m_dir.setAutoRemove(true);
        const QString d = m_dir.path();
        QDir().mkpath(d + QStringLiteral("/s1"));
        QDir().mkpath(d + QStringLiteral("/s2"));
        if (::getuid() == 0)
            runTool(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres:"), d}, QString());
        QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                     QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        m_ok = run(QStringLiteral("initdb"),
                   {QStringLiteral("-D"), d + QStringLiteral("/p"), QStringLiteral("-A"), QStringLiteral("trust"),
                    QStringLiteral("-U"), QStringLiteral("kiosk"), QStringLiteral("-E"), QStringLiteral("UTF8"),
                    QStringLiteral("--locale=C.UTF-8")}) &&
               control(QStringLiteral("p"), QStringLiteral("start"), QStringLiteral("s1"),
                       QStringLiteral(" -c wal_level=replica")) &&
               pgserver::psqlOn(socket(1), QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE salon")) &&
               run(QStringLiteral("pg_basebackup"),
                   {QStringLiteral("-h"), socket(1), QStringLiteral("-U"), QStringLiteral("kiosk"),
                    QStringLiteral("-D"), d + QStringLiteral("/q"), QStringLiteral("-R"), QStringLiteral("-X"),
                    QStringLiteral("stream"), QStringLiteral("-c"), QStringLiteral("fast")}) &&
               control(QStringLiteral("q"), QStringLiteral("start"), QStringLiteral("s2"));
    }
    ~StandbyPair()
    {
        control(QStringLiteral("q"), QStringLiteral("stop"), QString());
        control(QStringLiteral("p"), QStringLiteral("stop"), QString());
    }
    bool ok() const { return m_ok; }
    QString socket(int server) const
    {
        return m_dir.path() + (server == 1 ? QStringLiteral("/s1") : QStringLiteral("/s2"));
    }
    bool stopPrimary() { return control(QStringLiteral("p"), QStringLiteral("stop"), QString()); }
    bool promoteStandby() { return control(QStringLiteral("q"), QStringLiteral("promote"), QString()); }

private:
    // A server program, as the servers' owner.
    bool run(const QString &program, QStringList arguments)
    {
        QString tool = QStringLiteral("/usr/lib/postgresql/15/bin/") + program;
        if (::getuid() == 0) {
            arguments.prepend(tool);
            arguments =
                QStringList({QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")}) + arguments;
            tool = QStringLiteral("runuser");
        }
        // From the servers' folder, which their owner may enter (the test's own may be closed to it).
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(m_dir.path() + QStringLiteral("/tools.log"), QIODevice::Append);
        process.start(tool, arguments);
        if (!process.waitForFinished(90000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            QFile log(m_dir.path() + QStringLiteral("/tools.log"));
            log.open(QIODevice::ReadOnly);
            qWarning("%s failed: %s", qPrintable(program), log.readAll().constData());
            return false;
        }
        return true;
    }
    bool control(const QString &data, const QString &command, const QString &socketFolder,
                 const QString &more = QString())
    {
        QStringList arguments{QStringLiteral("-D"), m_dir.path() + QLatin1Char('/') + data, QStringLiteral("-w"),
                              QStringLiteral("-t"), QStringLiteral("60")};
        if (command == QLatin1String("start"))
            arguments << QStringLiteral("-l") << m_dir.path() + QLatin1Char('/') + data + QStringLiteral(".log")
                      << QStringLiteral("-o")
                      << QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off%2")
                             .arg(m_dir.path() + QLatin1Char('/') + socketFolder, more);
        if (command == QLatin1String("stop"))
            arguments << QStringLiteral("-m") << QStringLiteral("fast");
        arguments << command;
        return run(QStringLiteral("pg_ctl"), arguments);
    }

    QTemporaryDir m_dir{QStringLiteral("/tmp/kiosk-ha.XXXXXX")};
    bool m_ok = false;
};

void writeSettings(const WorkDir &dir, const QString &connection)
{
    dir.write(QStringLiteral("kiosk.ini"),
              QStringLiteral("[database]\nengine = postgresql\nconnection = \"%1\"\n").arg(connection).toUtf8());
}

} // namespace

class TestPostgresOutage : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void writeAfterTheServerCameBack_data();
    void writeAfterTheServerCameBack();
    void answerOfACommitLost_data();
    void answerOfACommitLost();
    void startupWithASilentServer_data();
    void startupWithASilentServer();
    void serverFrozenDuringAWrite_data();
    void serverFrozenDuringAWrite();
    void serverFrozenDuringARead();
    void standbyTakesOver();
};

void TestPostgresOutage::cleanup()
{
    pgserver::freeze(false); // whatever a failed check left frozen
    stopKiosk();
    pgserver::start(); // whatever a failed check left stopped
}

void TestPostgresOutage::writeAfterTheServerCameBack_data()
{
    QTest::addColumn<QString>("write");           // "update" a price, or "insert" a row
    QTest::addColumn<bool>("backBeforeTheWrite"); // restarted before the write, or stopped during it
    QTest::newRow("price, server restarted between two writes") << "update" << true;
    QTest::newRow("price, server away for two attempts") << "update" << false;
    QTest::newRow("new row, server restarted between two writes") << "insert" << true;
    QTest::newRow("new row, server away for two attempts") << "insert" << false;
}

void TestPostgresOutage::writeAfterTheServerCameBack()
{
    QFETCH(QString, write);
    QFETCH(bool, backBeforeTheWrite);
    WorkDir dir(WorkDir::Music | WorkDir::Picture);
    const QString db = pgserver::createDatabase();
    QVERIFY(pgserver::loadSchema(db));
    const QStringList seed = pgserver::rows(db);
    QCOMPARE(seed.size(), 39);
    dir.write(QStringLiteral("kiosk.ini"), QStringLiteral("[database]\nengine = postgresql\nconnection = \"%1\"\n")
                                               .arg(pgserver::connection(db))
                                               .toUtf8());
    const LogCapture log;
    DialogAnswerer answerer;
    DBGrid *g = open();
    QVERIFY(g);
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
    QCOMPARE(g->model()->rowCount(), 39);

    // A first write while the server is there.
    clickCell(1, Price);
    type(QStringLiteral("4321"));
    key(Qt::Key_Down);
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
    QStringList expected = seed;
    expected[1] = seedWith(seed, 2, QStringLiteral("4321"));
    QCOMPARE(pgserver::rows(db), expected);

    // The second write meets a server that went away.
    int row = 3;
    if (write == QLatin1String("update")) {
        clickCell(row, Price);
        type(QStringLiteral("777"));
        expected[row] = seedWith(seed, 4, QStringLiteral("777"));
    } else {
        row = 38;
        clickCell(row, Name);
        key(Qt::Key_Down); // a new row after the last
        row = 39;
        QCOMPARE(g->currentRowIndex(), row);
        type(QStringLiteral("Новая"));
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        key(Qt::Key_Tab);
        type(QStringLiteral("450"));
        QCOMPARE(g->selectedColumn(), int(Price));
        expected << QStringLiteral("40||Новая|||450");
    }
    QVERIFY(pgserver::stop());
    if (backBeforeTheWrite)
        QVERIFY(pgserver::start());
    key(Qt::Key_Down);
    QTRY_COMPARE(answerer.seen().size(), 1);
    // The server's word as it went, which the connection kept.
    QCOMPARE(answerer.seen().constFirst().text,
             errorBoxText(QStringLiteral("terminating connection due to administrator command")));
    QCOMPARE(answerer.seen().constFirst().icon, QMessageBox::Critical);
    // The row stays in editing with what was typed, and the current row does not move.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(g->currentRowIndex(), row);
    QCOMPARE(g->markOf(row), write == QLatin1String("update") ? DBGrid::Mark::Editing : DBGrid::Mark::Inserting);
    QCOMPARE(cell(row, Price), write == QLatin1String("update") ? QStringLiteral("777") : QStringLiteral("450"));

    if (!backBeforeTheWrite) {
        // Still away: the attempt is refused again, in libpq's words.
        key(Qt::Key_Down);
        QTRY_COMPARE(answerer.seen().size(), 2);
        QVERIFY2(answerer.seen().at(1).text.contains(QLatin1String("connection to server")),
                 qPrintable(answerer.seen().at(1).text));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(g->currentRowIndex(), row);
        QVERIFY(pgserver::start());
    }
    expected[1] = seedWith(seed, 2, QStringLiteral("4321"));
    QStringList beforeRetry = seed;
    beforeRetry[1] = expected[1];
    QCOMPARE(pgserver::rows(db), beforeRetry);

    // Back: the next attempt writes the row, once.
    const int refusals = answerer.seen().size();
    key(Qt::Key_Down);
    QVERIFY2(answerer.seen().size() == refusals, qPrintable(answerer.texts().join(QLatin1Char('|'))));
    QVERIFY(g->currentRowIndex() != row || write == QLatin1String("insert"));
    QCOMPARE(g->markOf(row), DBGrid::Mark::None);
    QCOMPARE(pgserver::rows(db), expected);
    QCOMPARE(cell(row, Code), write == QLatin1String("update") ? QStringLiteral("4") : QStringLiteral("40"));

    // The technician's log: each refusal, the connection lost and back; no row's values.
    const QString what =
        write == QLatin1String("update") ? QStringLiteral("a change of a row") : QStringLiteral("a new row");
    const QStringList refused = log.lines("pricelist");
    QCOMPARE(refused.size(), answerer.seen().size());
    QCOMPARE(refused.constFirst(),
             what + QStringLiteral(" refused: terminating connection due to administrator command"));
    const QString server = QStringLiteral("the connection to the PostgreSQL server %1 is ").arg(pgserver::host());
    QCOMPARE(log.lines("server"),
             QStringList({server + QStringLiteral("lost: terminating connection due to administrator command"),
                          server + QStringLiteral("back")}));
    const QString said = (log.lines("pricelist") + log.lines("server") + log.lines("error")).join(QLatin1Char('\n'));
    for (const char *value : {"777", "450", "Новая", "4321", "password"})
        QVERIFY2(!said.contains(QString::fromUtf8(value)), value);
}

void TestPostgresOutage::answerOfACommitLost_data()
{
    QTest::addColumn<QString>("write");
    QTest::newRow("price") << "update";
    QTest::newRow("new row") << "insert";
}

void TestPostgresOutage::answerOfACommitLost()
{
    QFETCH(QString, write);
    WorkDir dir(WorkDir::Music | WorkDir::Picture);
    const QString db = pgserver::createDatabase();
    QVERIFY(pgserver::loadSchema(db));
    const QStringList seed = pgserver::rows(db);
    // The kiosk reaches the server through the cutter's socket folder.
    QTemporaryDir folder;
    CommitCutter cutter(folder.path(), pgserver::host());
    QVERIFY(cutter.listening());
    dir.write(QStringLiteral("kiosk.ini"),
              QStringLiteral("[database]\nengine = postgresql\nconnection = \"host=%1 user=kiosk dbname=%2\"\n")
                  .arg(folder.path(), db)
                  .toUtf8());
    DialogAnswerer answerer;
    DBGrid *g = open();
    QVERIFY(g);
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));

    QStringList expected = seed;
    int row = 1;
    if (write == QLatin1String("update")) {
        clickCell(row, Price);
        type(QStringLiteral("4321"));
        expected[row] = seedWith(seed, 2, QStringLiteral("4321"));
    } else {
        clickCell(38, Name);
        key(Qt::Key_Down);
        row = 39;
        type(QStringLiteral("Новая"));
        expected << QStringLiteral("40||Новая|||");
    }
    cutter.arm();
    key(Qt::Key_Down);
    QVERIFY(cutter.cut());
    // Refused as far as the kiosk can tell, the row kept in editing; on the server it is in.
    QTRY_COMPARE(answerer.seen().size(), 1);
    QVERIFY2(answerer.seen()[0].text.startsWith(QLatin1String("server closed the connection unexpectedly")),
             qPrintable(answerer.seen()[0].text));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(g->currentRowIndex(), row);
    QCOMPARE(g->markOf(row), write == QLatin1String("update") ? DBGrid::Mark::Editing : DBGrid::Mark::Inserting);
    QCOMPARE(pgserver::rows(db), expected);

    // The next attempt finds its write in the table: no second copy, no refusal as another's change.
    key(Qt::Key_Down);
    QVERIFY2(answerer.seen().size() == 1, qPrintable(answerer.texts().join(QLatin1Char('|'))));
    QCOMPARE(g->markOf(row), DBGrid::Mark::None);
    QCOMPARE(pgserver::rows(db), expected);
    QCOMPARE(cell(row, Code), write == QLatin1String("update") ? QStringLiteral("2") : QStringLiteral("40"));
    QCOMPARE(cell(row, Name),
             write == QLatin1String("update") ? QStringLiteral("Укладка коротких волос") : QStringLiteral("Новая"));
}

void TestPostgresOutage::startupWithASilentServer_data()
{
    QTest::addColumn<QString>("timeout"); // what the connection string says of connect_timeout
    QTest::newRow("connect_timeout=2") << "connect_timeout=2";
    QTest::newRow("no connect_timeout: the default") << "";
}

void TestPostgresOutage::startupWithASilentServer()
{
    QFETCH(QString, timeout);
    WorkDir dir(WorkDir::Music | WorkDir::Picture);
    SilentListener listener;
    QVERIFY(listener.port() > 0);
    writeSettings(
        dir, QStringLiteral("host=127.0.0.1 port=%1 user=kiosk dbname=salon %2").arg(listener.port()).arg(timeout));
    DialogAnswerer answerer;
    // Start-up as the program does it: it does not wait for the table.
    TForm1::animationMs = 0;
    beginStartUp();
    QTRY_VERIFY(startUpEnded());
    QVERIFY(Form1 && Form1->isVisible());
    QVERIFY(Form11->tbl1->isOpening());
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
    // The screens take input meanwhile; the price list shows what it has.
    QTest::mouseClick(control<SpeedButton>(Form1, "btn1"), Qt::LeftButton);
    QTRY_VERIFY(Form11->isVisible());
    QVERIFY(!Form1->isVisible());
    QCOMPARE(grid()->model()->rowCount(), 1);
    QCOMPARE(answerer.seen().size(), 0);

    // The box, when the deadline passes, names the server; the table stays closed.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.seen().size(), 1, 30000);
    const QString text = answerer.seen().constFirst().text;
    QVERIFY2(text.contains(QLatin1String("127.0.0.1")) && text.contains(QString::number(listener.port())),
             qPrintable(text));
    QCOMPARE(answerer.seen().constFirst().title, applicationTitle());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    verifyUnopened(answerer);
}

void TestPostgresOutage::serverFrozenDuringAWrite_data()
{
    QTest::addColumn<bool>("answersInTime"); // the server goes on before the deadline
    QTest::newRow("frozen past the deadline: refused, then written once") << false;
    QTest::newRow("answering late, within the deadline: the waiting keys go on") << true;
}

void TestPostgresOutage::serverFrozenDuringAWrite()
{
    QFETCH(bool, answersInTime);
    WorkDir dir(WorkDir::Music | WorkDir::Picture);
    const QString db = pgserver::createDatabase();
    QVERIFY(pgserver::loadSchema(db));
    QStringList expected = pgserver::rows(db);
    QCOMPARE(expected.size(), 39);
    writeSettings(dir, pgserver::connection(db) + QStringLiteral(" connect_timeout=2"));
    DialogAnswerer answerer;
    DBGrid *g = open();
    QVERIFY(g);
    QCOMPARE(Form11->tbl1->deadlineMs(), 5000);
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));

    // A new row after the last, its name and price typed.
    clickCell(37, Name);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    QCOMPARE(g->currentRowIndex(), 39);
    type(QStringLiteral("Новая"));
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    type(QStringLiteral("450"));
    expected << QStringLiteral("40||Новая|||450");

    QVERIFY(pgserver::freeze(true));
    // Moving off the row starts its write; Up twice waits behind it.
    QTest::keyClick(g->cellEditor(), Qt::Key_Up);
    QVERIFY(Form11->tbl1->isBusy());
    QCOMPARE(g->cursor().shape(), Qt::BusyCursor);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(g->currentRowIndex(), 39);
    QCOMPARE(g->markOf(39), DBGrid::Mark::Inserting);
    // The screens take input meanwhile.
    QTest::mouseClick(control<QWidget>(Form11, "btn1"), Qt::LeftButton);
    QTRY_VERIFY(Form1->isVisible());
    QTest::mouseClick(control<SpeedButton>(Form1, "btn1"), Qt::LeftButton);
    QTRY_VERIFY(Form11->isVisible());

    if (answersInTime) {
        QVERIFY(pgserver::freeze(false));
        QTRY_VERIFY_WITH_TIMEOUT(!Form11->tbl1->isBusy(), 10000);
        QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
        // Written once, then the key that left the row and the two that waited behind it.
        QCOMPARE(g->currentRowIndex(), 36);
        QCOMPARE(g->markOf(39), DBGrid::Mark::None);
        QCOMPARE(cell(39, Code), QStringLiteral("40"));
        QCOMPARE(pgserver::rows(db), expected);
        QVERIFY(g->cursor().shape() != Qt::BusyCursor);
        return;
    }

    // Past the deadline: refused, naming the server; the row stays in editing with what was
    // typed, and the keys that waited do not happen.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.seen().size(), 1, 20000);
    QCOMPARE(
        answerer.seen().constFirst().text,
        errorBoxText(QStringLiteral("The PostgreSQL server %1 did not answer within 5 seconds").arg(pgserver::host())));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(!Form11->tbl1->isBusy());
    QVERIFY(g->cursor().shape() != Qt::BusyCursor);
    QCOMPARE(g->currentRowIndex(), 39);
    QCOMPARE(g->markOf(39), DBGrid::Mark::Inserting);
    QCOMPARE(cell(39, Price), QStringLiteral("450"));
    QCOMPARE(cell(39, Name), QStringLiteral("Новая"));

    // The server goes on: nothing of the refused write is in the table; the next attempt
    // writes the row, once.
    QVERIFY(pgserver::freeze(false));
    QCOMPARE(pgserver::rows(db), expected.mid(0, 39));
    key(Qt::Key_Up);
    QVERIFY2(answerer.seen().size() == 1, qPrintable(answerer.texts().join(QLatin1Char('|'))));
    QCOMPARE(g->currentRowIndex(), 38);
    QCOMPARE(cell(39, Code), QStringLiteral("40"));
    QCOMPARE(pgserver::rows(db), expected);
}

// A server frozen while the grid reads rows it shows: the screens go on, the current row's
// read is given up at the deadline with a box naming the server, the rows read stay usable,
// and once the server answers again the rows come.
void TestPostgresOutage::serverFrozenDuringARead()
{
    WorkDir dir(WorkDir::Music | WorkDir::Picture);
    const QString db = pgserver::createDatabase();
    QVERIFY(pgserver::loadSchema(db));
    int rc = 0;
    pgserver::psql(db,
                   QStringLiteral("INSERT INTO \"1\" (\"Услуга\", \"Название\", \"Цена(тг)\")"
                                  " SELECT 'Косметология', 'Услуга номер ' || i, i FROM generate_series(40, 2000) i"),
                   &rc);
    QCOMPARE(rc, 0);
    writeSettings(dir, pgserver::connection(db) + QStringLiteral(" connect_timeout=2"));
    DialogAnswerer answerer;
    DBGrid *g = open();
    QVERIFY(g);
    QCOMPARE(g->model()->rowCount(), 2000);
    clickCell(0, Name);

    QVERIFY(pgserver::freeze(true));
    // Ctrl+End moves at once; the last row waits for its read, and so do the keys after it.
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(g->currentRowIndex(), 1999);
    QVERIFY(Form11->tbl1->isBusy());
    QCOMPARE(g->cursor().shape(), Qt::BusyCursor);
    QCOMPARE(cell(1999, Name), QString());
    // The screens take input meanwhile.
    QTest::mouseClick(control<QWidget>(Form11, "btn1"), Qt::LeftButton);
    QTRY_VERIFY(Form1->isVisible());
    QTest::mouseClick(control<SpeedButton>(Form1, "btn1"), Qt::LeftButton);
    QTRY_VERIFY(Form11->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(answerer.seen().size(), 1, 20000);
    QCOMPARE(
        answerer.seen().constFirst().text,
        errorBoxText(QStringLiteral("The PostgreSQL server %1 did not answer within 5 seconds").arg(pgserver::host())));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // What waited did not happen; the grid is not busy, and moves.
    QCOMPARE(g->currentRowIndex(), 1999);
    QVERIFY(!Form11->tbl1->isBusy());
    QVERIFY(g->cursor().shape() != Qt::BusyCursor);
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    QCOMPARE(g->selectedColumn(), int(Name));
    QCOMPARE(g->currentRowIndex(), 1999);

    // The server answers again: typing on the row waits for it to be read, then changes it,
    // and leaving the row writes it.
    QVERIFY(pgserver::freeze(false));
    type(QStringLiteral("Новое"));
    QCOMPARE(g->markOf(1999), DBGrid::Mark::Editing);
    QVERIFY(g->isEditing());
    QCOMPARE(g->cellEditor()->text(), QStringLiteral("Новое"));
    QCOMPARE(cell(1999, Price), QStringLiteral("2000"));
    key(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(g->currentRowIndex(), 0);
    QCOMPARE(cell(0, Name), QStringLiteral("Укладка длинных волос"));
    QCOMPARE(pgserver::psql(db, QStringLiteral("SELECT \"Название\", \"Цена(тг)\" FROM \"1\" WHERE \"Код\" = 2000")),
             QStringLiteral("Новое|2000"));
    QVERIFY2(answerer.seen().size() == 1, qPrintable(answerer.texts().join(QLatin1Char('|'))));
}

// The primary stops and its streaming standby is promoted: with libpq's multi-host connection
// string, the write under way is refused once, and the next goes to the new primary, once.
void TestPostgresOutage::standbyTakesOver()
{
    WorkDir dir(WorkDir::Music | WorkDir::Picture);
    StandbyPair servers;
    QVERIFY(servers.ok());
    int rc = 0;
    QFile script(QStringLiteral(KIOSK_SOURCE_DIR "/assets/seed-postgres.sql"));
    QVERIFY(script.open(QIODevice::ReadOnly));
    QVERIFY(pgserver::psqlOn(servers.socket(1), QStringLiteral("salon"), QString::fromUtf8(script.readAll())));
    const auto rowsOn = [&](int server) {
        return runTool(QStringLiteral("psql"),
                       {QStringLiteral("-X"), QStringLiteral("-At"), QStringLiteral("-h"), servers.socket(server),
                        QStringLiteral("-U"), QStringLiteral("kiosk"), QStringLiteral("-d"), QStringLiteral("salon"),
                        QStringLiteral("-c"), QStringLiteral("SELECT * FROM \"1\" ORDER BY \"Код\"")},
                       QString(), &rc)
            .split(QLatin1Char('\n'));
    };
    QStringList expected = rowsOn(1);
    QCOMPARE(expected.size(), 39);
    // The standby has the rows too.
    QTRY_COMPARE_WITH_TIMEOUT(rowsOn(2), expected, 20000);
    writeSettings(dir, QStringLiteral("host=%1,%2 user=kiosk dbname=salon target_session_attrs=read-write "
                                      "connect_timeout=2")
                           .arg(servers.socket(1), servers.socket(2)));
    DialogAnswerer answerer;
    DBGrid *g = open();
    QVERIFY(g);
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('|'))));
    QCOMPARE(g->model()->rowCount(), 39);

    // A price typed; the primary goes before the row is left.
    clickCell(1, Price);
    type(QStringLiteral("4321"));
    QVERIFY(servers.stopPrimary());
    key(Qt::Key_Down);
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(g->currentRowIndex(), 1);
    QCOMPARE(g->markOf(1), DBGrid::Mark::Editing);
    QCOMPARE(cell(1, Price), QStringLiteral("4321"));

    // The standby takes over: the next attempt writes the row there, once; a new row follows.
    QVERIFY(servers.promoteStandby());
    key(Qt::Key_Down);
    QVERIFY2(answerer.seen().size() == 1, qPrintable(answerer.texts().join(QLatin1Char('|'))));
    QCOMPARE(g->currentRowIndex(), 2);
    QStringList values = expected[1].split(QLatin1Char('|'));
    values[Price] = QStringLiteral("4321");
    expected[1] = values.join(QLatin1Char('|'));
    clickCell(38, Name);
    key(Qt::Key_Down);
    type(QStringLiteral("Новая"));
    key(Qt::Key_Up);
    QVERIFY2(answerer.seen().size() == 1, qPrintable(answerer.texts().join(QLatin1Char('|'))));
    // The new primary numbers the row past what its sequence had logged: whatever it gave, the
    // row is there once, under the key the grid shows.
    const QStringList after = rowsOn(2);
    QCOMPARE(after.size(), 40);
    QCOMPARE(after.mid(0, 39), expected);
    QCOMPARE(after[39], cell(39, Code) + QStringLiteral("||Новая|||"));
}

KIOSK_TEST_MAIN(TestPostgresOutage)
#include "tst_postgres_outage.moc"
