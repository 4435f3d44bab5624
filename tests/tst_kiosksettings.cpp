// The kiosk's own settings in kiosk.ini: the section [kiosk] and its one setting, read from
// the file's text, and the file read as a working file is.
#include <QtTest>

#include "kiosksettings.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

// Feeds settings text, single switch words and real paths to the settings reader and compares each
// outcome with a table row. Qt Test runs the _data function before the test of the same name, and
// QFETCH finds a column by name and type, so the two must agree. A value that is refused leaves
// full screen off and adds a problem text, while the lines after it still count.
class TestKioskSettings : public QObject
{
    Q_OBJECT
private slots:
    void fromText_data();
    void fromText();
    void switches_data();
    void switches();
    void file_data();
    void file();
};

void TestKioskSettings::fromText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("fullScreen");
    // Compared as a whole list, so the wording, the line number and the number of problems are all
    // fixed by the row.
    QTest::addColumn<QStringList>("problems");

    const QStringList none;
    QTest::newRow("empty file") << QByteArray() << false << none;
    QTest::newRow("only the database") << QByteArray("[database]\nengine = postgresql\nconnection = service=salon\n")
                                       << false << none;
    QTest::newRow("full screen") << QByteArray("[kiosk]\nfullscreen = true\n") << true << none;
    QTest::newRow("off") << QByteArray("[kiosk]\nfullscreen = false\n") << false << none;
    QTest::newRow("beside the database") << QByteArray("[database]\nengine = sqlite\n\n[kiosk]\nfullscreen=yes\n")
                                         << true << none;
    // What follows the semicolon, apostrophe included, is dropped before the value is judged,
    // which leaves "on".
    QTest::newRow("comment after the value")
        << QByteArray("[kiosk]\nfullscreen = on    ; the salon's PC\n") << true << none;
    QTest::newRow("quoted value") << QByteArray("[kiosk]\nfullscreen = \"1\"\n") << true << none;
    QTest::newRow("Windows line ends") << QByteArray("[kiosk]\r\nfullscreen = TRUE\r\n") << true << none;
    QTest::newRow("comment lines") << QByteArray(
                                          "; the kiosk\n# its look\n[kiosk]\n;fullscreen = false\nfullscreen = 1\n")
                                   << true << none;
    QTest::newRow("the last one counts") << QByteArray("[kiosk]\nfullscreen = true\nfullscreen = no\n") << false
                                         << none;
    QTest::newRow("in another section") << QByteArray("[database]\nfullscreen = true\n") << false << none;
    // Section names are matched by case, so [Kiosk] is passed over like a foreign section, without
    // a problem.
    QTest::newRow("section of another case") << QByteArray("[Kiosk]\nfullscreen = true\n") << false << none;
    QTest::newRow("not a switch") << QByteArray("[kiosk]\nfullscreen = ja\n") << false
                                  << QStringList{"kiosk.ini, line 2: fullscreen is true or false, not \"ja\""};
    QTest::newRow("empty value") << QByteArray("[kiosk]\n\nfullscreen =\n") << false
                                 << QStringList{"kiosk.ini, line 3: fullscreen is true or false, not \"\""};
    QTest::newRow("misspelt key") << QByteArray("[kiosk]\nfulscreen = true\n") << false
                                  << QStringList{
                                         "kiosk.ini, line 2: unknown setting \"fulscreen\" (known: fullscreen)"};
    QTest::newRow("no setting") << QByteArray("[kiosk]\nfullscreen\nfullscreen = true\n") << true
                                << QStringList{"kiosk.ini, line 2: this is not a line of a settings file"};
}

void TestKioskSettings::fromText()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, fullScreen);
    QFETCH(QStringList, problems);
    // No file is opened here; the name passed in comes back at the head of each problem text.
    const KioskSettings settings = kioskSettingsFromText(text, QStringLiteral("kiosk.ini"));
    QCOMPARE(settings.fullScreen, fullScreen);
    QCOMPARE(settings.problems, problems);
}

void TestKioskSettings::switches_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("on");
    for (const char *yes : {"true", "True", "yes", "on", "1"})
        QTest::newRow(yes) << QString::fromLatin1(yes) << true << true;
    for (const char *no : {"false", "FALSE", "no", "off", "0"})
        QTest::newRow(no) << QString::fromLatin1(no) << true << false;
    // These words give false with ok false, which is how a caller tells them from a real "off".
    // The Cyrillic word needs fromUtf8, as fromLatin1 would garble its bytes.
    for (const char *neither : {"", "2", "truee", "да"})
        QTest::newRow(neither[0] ? neither : "empty") << QString::fromUtf8(neither) << false << false;
}

void TestKioskSettings::switches()
{
    QFETCH(QString, value);
    QFETCH(bool, ok);
    QFETCH(bool, on);
    // Starts as the opposite of the expected flag, so a call that leaves it unwritten fails below:
    // for "yes" it starts false and must become true.
    bool read = !ok;
    QCOMPARE(settingsSwitch(value, &read), on);
    QCOMPARE(read, ok);
}

void TestKioskSettings::file_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("fullScreen");
    // Holds just the end of the expected message; an empty string means no problem at all.
    QTest::addColumn<QString>("problem");
    QTest::newRow("no file") << "none" << false << QString();
    QTest::newRow("a settings file") << "regular" << true << QString();
    QTest::newRow("a folder") << "folder" << false << "Is a directory";
    QTest::newRow("a named pipe without a writer") << "pipe" << false << "Not a regular file";
    QTest::newRow("too large") << "large" << false << "File too large";
}

void TestKioskSettings::file()
{
    QFETCH(QString, kind);
    QFETCH(bool, fullScreen);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kiosk.ini"));
    if (kind == QLatin1String("regular") || kind == QLatin1String("large")) {
        // Local to this block, so the file is flushed and closed before the path is read again by
        // name.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[kiosk]\nfullscreen = true\n");
        // The 26 good bytes are followed by 1,048,576 semicolons, which would read as a comment
        // line. Full screen is still expected off, so an oversized file has to be refused whole
        // and not read up to a limit.
        if (kind == QLatin1String("large"))
            file.write(QByteArray(1 << 20, ';'));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("kiosk.ini")));
    } else if (kind == QLatin1String("pipe")) {
        // A plain blocking open for reading waits on such a pipe until a writer comes, which is
        // what the time check below guards against.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    QElapsedTimer clock;
    clock.start();
    const KioskSettings settings = readKioskSettings(path);
    QVERIFY2(clock.elapsed() < 5000, "reading the settings file was held up");
    QCOMPARE(settings.fullScreen, fullScreen);
    if (problem.isEmpty()) {
        QCOMPARE(settings.problems, QStringList());
    } else {
        QCOMPARE(settings.problems.size(), 1);
        // The message must carry the full path and end with the reason; the words between are left
        // open.
        QVERIFY2(settings.problems.first().contains(path) && settings.problems.first().endsWith(problem),
                 qPrintable(settings.problems.first()));
    }
}

// Runs without an application object, so the settings code has to work before one exists.
QTEST_APPLESS_MAIN(TestKioskSettings)
#include "tst_kiosksettings.moc"
