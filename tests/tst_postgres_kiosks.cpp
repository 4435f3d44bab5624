// Two kiosks, one price list on the server: each a process of its own with its own
// connection (tests/postgres/kiosk-driver.cpp runs the kiosk and works its screens). A row
// that one kiosk changed after the other read it is refused to the other, and neither
// change is lost: the first is in the table, the second stays in the second kiosk's grid.
#include "testutil.h"

#include "pgserver.h"
#include "pricelistui.h"

#include <QProcess>

#include <memory>

using namespace pricelistui;

namespace {

const QString kRefusal =
    QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read.");

// One kiosk process in an X server of its own, in its own working directory.
class Kiosk
{
public:
    // With a connection string, over the server; with none, over the file tavum.mdb in the
    // folder given, which the kiosks on that file share.
    Kiosk(const QString &name, const QString &connection, const QString &folder = QString()) : m_name(name)
    {
        const QString dir = folder.isEmpty() ? m_dir.path() : folder;
        for (const char *file : {"1.mp3", "1.gif"})
            QFile::copy(QStringLiteral(KIOSK_DEPLOY_ASSETS "/") + QLatin1String(file),
                        dir + QLatin1Char('/') + QLatin1String(file));
        QFile ini(dir + QStringLiteral("/kiosk.ini"));
        if (!connection.isEmpty() && ini.open(QIODevice::WriteOnly))
            ini.write(
                QStringLiteral("[database]\nengine = postgresql\nconnection = \"%1\"\n").arg(connection).toUtf8());
        m_process.setWorkingDirectory(dir);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(KIOSK_SOURCE_DIR "/tests/xvfb-test.sh"), {QStringLiteral(KIOSK_DRIVER)});
        if (!m_process.waitForStarted())
            qWarning("kiosk %s did not start", qPrintable(name));
    }
    ~Kiosk()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(30000))
                m_process.kill();
        }
    }
    // One action, its answer.
    QString operator()(const QString &line)
    {
        m_process.write(line.toUtf8() + '\n');
        QElapsedTimer timer;
        timer.start();
        while (!m_process.canReadLine() && timer.elapsed() < 60000)
            m_process.waitForReadyRead(1000);
        const QString answer = QString::fromUtf8(m_process.readLine()).trimmed();
        if (answer.isEmpty())
            qWarning("kiosk %s gave no answer to %s", qPrintable(m_name), qPrintable(line));
        return answer;
    }
    void quit()
    {
        (*this)(QStringLiteral("quit"));
        m_process.waitForFinished(30000);
    }
    int exitCode() const { return m_process.exitCode(); }

private:
    QString m_name;
    QTemporaryDir m_dir;
    QProcess m_process;
};

QString price(const QString &db, int code)
{
    return pgserver::psql(db, QStringLiteral("SELECT \"Цена(тг)\" FROM \"1\" WHERE \"Код\" = %1").arg(code));
}

} // namespace

class TestPostgresKiosks : public QObject
{
    Q_OBJECT
private slots:
    void secondWriteOfAChangedRowRefused_data();
    void secondWriteOfAChangedRowRefused();
    void deleteOfAChangedRowRefused_data();
    void deleteOfAChangedRowRefused();
};

void TestPostgresKiosks::secondWriteOfAChangedRowRefused_data()
{
    QTest::addColumn<QString>("first"); // what the first kiosk does to the row
    QTest::newRow("the first kiosk changed the price") << "price";
    QTest::newRow("the first kiosk deleted the row") << "delete";
}

void TestPostgresKiosks::secondWriteOfAChangedRowRefused()
{
    QFETCH(QString, first);
    const QString db = pgserver::createDatabase();
    QVERIFY(pgserver::loadSchema(db));
    const QStringList seed = pgserver::rows(db);
    auto a = std::make_unique<Kiosk>(QStringLiteral("A"), pgserver::connection(db));
    auto b = std::make_unique<Kiosk>(QStringLiteral("B"), pgserver::connection(db));
    QCOMPARE((*a)(QStringLiteral("open")), QStringLiteral("ok 39"));
    QCOMPARE((*b)(QStringLiteral("open")), QStringLiteral("ok 39"));
    QCOMPARE((*b)(QStringLiteral("cell 1 %1").arg(Price)), QStringLiteral("800"));

    // Kiosk A changes the second row ("Код" 2) and leaves it: written at once.
    if (first == QLatin1String("price")) {
        QCOMPARE((*a)(QStringLiteral("click 1 %1").arg(Price)), QStringLiteral("ok"));
        QCOMPARE((*a)(QStringLiteral("type 1111")), QStringLiteral("ok"));
        QCOMPARE((*a)(QStringLiteral("key Down")), QStringLiteral("ok"));
        QCOMPARE((*a)(QStringLiteral("state")), QStringLiteral("row=2 mark=current dialogs=0 last="));
        QCOMPARE(price(db, 2), QStringLiteral("1111"));
    } else {
        QCOMPARE((*a)(QStringLiteral("click 1 %1").arg(Name)), QStringLiteral("ok"));
        QCOMPARE((*a)(QStringLiteral("key CtrlDelete")), QStringLiteral("ok"));
        QCOMPARE((*a)(QStringLiteral("state")), QStringLiteral("row=1 mark=current dialogs=1 last=Delete record?"));
        QCOMPARE(pgserver::psql(db, QStringLiteral("SELECT count(*) FROM \"1\" WHERE \"Код\" = 2")),
                 QStringLiteral("0"));
    }

    // Kiosk B, which read the row before, changes it too: refused, its change kept in its grid.
    QCOMPARE((*b)(QStringLiteral("click 1 %1").arg(Price)), QStringLiteral("ok"));
    QCOMPARE((*b)(QStringLiteral("type 2222")), QStringLiteral("ok"));
    QCOMPARE((*b)(QStringLiteral("key Down")), QStringLiteral("ok"));
    QCOMPARE((*b)(QStringLiteral("state")), QStringLiteral("row=1 mark=editing dialogs=1 last=") + kRefusal);
    QCOMPARE((*b)(QStringLiteral("cell 1 %1").arg(Price)), QStringLiteral("2222"));
    QCOMPARE((*b)(QStringLiteral("shot postgres-second-kiosk-refused-") + first), QStringLiteral("ok"));

    // In the table: A's change, nothing of B's; every other row as it was.
    QStringList expected = seed;
    if (first == QLatin1String("price"))
        expected[1].replace(QStringLiteral("|800"), QStringLiteral("|1111"));
    else
        expected.removeAt(1);
    QCOMPARE(pgserver::rows(db), expected);

    // B tries again: still refused, still nothing lost.
    QCOMPARE((*b)(QStringLiteral("key Down")), QStringLiteral("ok"));
    QCOMPARE((*b)(QStringLiteral("state")), QStringLiteral("row=1 mark=editing dialogs=2 last=") + kRefusal);
    QCOMPARE(pgserver::rows(db), expected);

    // Started again, B shows what the table holds.
    b->quit();
    QCOMPARE(b->exitCode(), 0);
    b = std::make_unique<Kiosk>(QStringLiteral("B again"), pgserver::connection(db));
    QCOMPARE((*b)(QStringLiteral("open")), QStringLiteral("ok %1").arg(expected.size()));
    QCOMPARE((*b)(QStringLiteral("cell 1 %1").arg(Price)),
             first == QLatin1String("price") ? QStringLiteral("1111") : QStringLiteral("1200"));
    a->quit();
    QCOMPARE(a->exitCode(), 0);
}

void TestPostgresKiosks::deleteOfAChangedRowRefused_data()
{
    QTest::addColumn<bool>("onServer"); // the server's table, or the file that both kiosks open
    QTest::addColumn<QString>("first"); // what the first kiosk does to the row
    for (const bool server : {true, false}) {
        const char *engine = server ? "server" : "file";
        QTest::addRow("%s: the first kiosk changed the price", engine) << server << "price";
        QTest::addRow("%s: the first kiosk changed the name", engine) << server << "name";
        QTest::addRow("%s: the first kiosk deleted the row", engine) << server << "delete";
    }
}

void TestPostgresKiosks::deleteOfAChangedRowRefused()
{
    QFETCH(bool, onServer);
    QFETCH(QString, first);
    QTemporaryDir folder;
    QString db;
    QString connection;
    if (onServer) {
        db = pgserver::createDatabase();
        QVERIFY(pgserver::loadSchema(db));
        connection = pgserver::connection(db);
    } else {
        QVERIFY(QFile::copy(QStringLiteral(KIOSK_SEED_DB), folder.filePath(QStringLiteral("tavum.mdb"))));
        QFile(folder.filePath(QStringLiteral("tavum.mdb"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    const auto rows = [&] {
        const QString sql = QStringLiteral("SELECT * FROM \"1\" ORDER BY \"Код\"");
        return onServer ? pgserver::rows(db)
                        : sqlite(folder.filePath(QStringLiteral("tavum.mdb")), sql).split(QLatin1Char('\n'));
    };
    const QStringList seed = rows();
    QCOMPARE(seed.size(), 39);
    Kiosk a(QStringLiteral("A"), connection, onServer ? QString() : folder.path());
    Kiosk b(QStringLiteral("B"), connection, onServer ? QString() : folder.path());
    QCOMPARE(a(QStringLiteral("open")), QStringLiteral("ok 39"));
    QCOMPARE(b(QStringLiteral("open")), QStringLiteral("ok 39"));

    // Kiosk A changes or deletes the second row ("Код" 2) after B read it.
    QStringList expected = seed;
    if (first == QLatin1String("delete")) {
        QCOMPARE(a(QStringLiteral("click 1 %1").arg(Name)), QStringLiteral("ok"));
        QCOMPARE(a(QStringLiteral("key CtrlDelete")), QStringLiteral("ok"));
        expected.removeAt(1);
    } else {
        const bool price = first == QLatin1String("price");
        QCOMPARE(a(QStringLiteral("click 1 %1").arg(price ? Price : Name)), QStringLiteral("ok"));
        QCOMPARE(a(QStringLiteral("type %1").arg(price ? QStringLiteral("1111") : QStringLiteral("Каре"))),
                 QStringLiteral("ok"));
        QCOMPARE(a(QStringLiteral("key Down")), QStringLiteral("ok"));
        QStringList values = expected[1].split(QLatin1Char('|'));
        values[price ? Price : Name] = price ? QStringLiteral("1111") : QStringLiteral("Каре");
        expected[1] = values.join(QLatin1Char('|'));
    }
    QCOMPARE(a(QStringLiteral("state")).section(QLatin1Char(' '), 0, 1),
             QStringLiteral("row=%1 mark=current").arg(first == QLatin1String("delete") ? 1 : 2));
    QCOMPARE(rows(), expected);

    // Kiosk B deletes the row it read: refused in the box of a refused change; the row stays.
    const QString shown = b(QStringLiteral("cell 1 %1").arg(Name));
    QCOMPARE(b(QStringLiteral("click 1 %1").arg(Name)), QStringLiteral("ok"));
    QCOMPARE(b(QStringLiteral("key CtrlDelete")), QStringLiteral("ok"));
    QCOMPARE(b(QStringLiteral("state")), QStringLiteral("row=1 mark=current dialogs=2 last=") + kRefusal);
    QCOMPARE(b(QStringLiteral("cell 1 %1").arg(Name)), shown);
    QCOMPARE(b(QStringLiteral("cell 2 %1").arg(Code)), QStringLiteral("3"));
    QCOMPARE(rows(), expected);
    a.quit();
    b.quit();
    QCOMPARE(a.exitCode(), 0);
    QCOMPARE(b.exitCode(), 0);
}

KIOSK_TEST_MAIN(TestPostgresKiosks)
#include "tst_postgres_kiosks.moc"
