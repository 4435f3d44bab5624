// The launcher's message as the program shows it, where the desktop has no notification
// daemon, zenity or kdialog: the whole Russian text, readable and word-wrapped in a box that
// fits on the screen.
#include "coreutil.h"

#include "application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>

// Checks which command lines count as a launcher message and how the resulting box looks. The
// first test turns each row into a C argument array for isLauncherMessage. The second prepares a
// DialogAnswerer, then calls showLauncherMessage; the callback measures and pictures the box while
// it is open and presses OK, and the checks run on the gathered values afterwards.
class TestLauncherMessage : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();

    void commandLine_data();
    void commandLine();
    void messageIsReadable();
};

void TestLauncherMessage::cleanup()
{
    // Runs after each row, failed ones too, so a box left open cannot disturb the next.
    closeLeftoverDialogs();
}

void TestLauncherMessage::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("message");
    QTest::newRow("the switch and a text") << QStringList{"Project1", "--launcher-message", "Текст"} << true;
    // The number of arguments decides, not their content: an empty third argument is still a text.
    QTest::newRow("an empty text") << QStringList{"Project1", "--launcher-message", ""} << true;
    QTest::newRow("no arguments") << QStringList{"Project1"} << false;
    QTest::newRow("the switch without a text") << QStringList{"Project1", "--launcher-message"} << false;
    QTest::newRow("a second text") << QStringList{"Project1", "--launcher-message", "a", "b"} << false;
    QTest::newRow("another argument") << QStringList{"Project1", "--launcher", "a"} << false;
}

void TestLauncherMessage::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, message);
    // Owns the characters that argv points into, so it is filled completely before the pointers
    // are taken and outlives the call.
    QList<QByteArray> bytes;
    std::vector<char *> argv;
    for (const QString &a : arguments)
        bytes << a.toUtf8();
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    // Ends the array as main's argv ends; the count passed leaves it out, so three arguments make
    // four entries.
    argv.push_back(nullptr);
    QCOMPARE(isLauncherMessage(int(arguments.size()), argv.data()), message);
}

void TestLauncherMessage::messageIsReadable()
{
    // As the launcher words it when the working folder cannot be made.
    const QString text =
        QStringLiteral("ЛАВЕНТИРА: рабочая папка «/home/kassa/.local/share/laventira» не может быть создана или "
                       "записана (на этом месте лежит файл, а не папка). Проверьте, есть ли место на диске и "
                       "разрешена ли запись в домашнюю папку.");
    DialogAnswerer answerer;
    QRect box;
    QRect screen;
    int lines = 0;
    QString shot;
    // Registered before the box opens, since the box is measured and answered from inside the
    // showLauncherMessage call.
    answerer.act([&](QWidget *dialog) {
        box = dialog->frameGeometry();
        screen = dialog->screen()->availableGeometry();
        // Qt's own object name for the text label of a message box. If it is not found or does not
        // wrap, lines stays 0 and the check below fails; a height of 51 at a spacing of 17 gives
        // 3.
        if (auto *label = dialog->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")); label && label->wordWrap())
            lines = label->height() / label->fontMetrics().lineSpacing();
        // Taken before the click, which closes the box.
        shot = saveScreenshot(dialog, QStringLiteral("launcher_message"));
        static_cast<QMessageBox *>(dialog)->button(QMessageBox::Ok)->click();
    });
    showLauncherMessage(text);

    QCOMPARE(answerer.seen().size(), 1);
    const SeenDialog &seen = answerer.seen().first();
    QCOMPARE(seen.title, QStringLiteral("ЛАВЕНТИРА"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.icon, QMessageBox::Critical);
    QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    // The frame with its title bar must fit in the area that desktop panels leave free.
    QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("the box %1,%2 %3x%4 runs off the screen")
                                                  .arg(box.x())
                                                  .arg(box.y())
                                                  .arg(box.width())
                                                  .arg(box.height())));
    // Keeps the long text from stretching the box: on a screen 1920 wide, 959 is the widest
    // allowed.
    QVERIFY2(box.width() < screen.width() / 2, qPrintable(QString::number(box.width())));
    QVERIFY2(lines >= 3, qPrintable(QStringLiteral("the text is on %1 lines").arg(lines)));
    // An image loaded from a missing or unreadable file is null, so this proves the screenshot was
    // written.
    QVERIFY(!QImage(shot).isNull());
}

QTEST_MAIN(TestLauncherMessage)
#include "tst_launcher_message.moc"
