#pragma once

#include "toolrun.h"

// Test tools that need only the foundation: the application object, the dialogs met,
// screenshots and named controls.

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "application.h"

// Runs a test class under the kiosk's own application object, so that exceptions leaving
// handlers reach the error box exactly as in the program.
#define KIOSK_TEST_MAIN(TestClass)                                                                                     \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        KioskApplication app(argc, argv);                                                                              \
        TestClass tc;                                                                                                  \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        try {                                                                                                          \
            return QTest::qExec(&tc, argc, argv);                                                                      \
        } catch (const MissingControl &) {                                                                             \
            endAfterMissingControl();                                                                                  \
        }                                                                                                              \
    }

// One dialog met while a test ran.
struct SeenDialog {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString className;
};

// A dialog met, as one line (icon, title, buttons, text), so that a test compares a whole
// box at once.
QString describeDialog(const SeenDialog &dialog);
// The application's error box showing this text, as describeDialog() gives it: the
// application title as caption, the error icon and one "OK" button.
QString errorBox(const QString &text);

// Answers the modal dialogs that the program opens, from a timer: each dialog is recorded
// and answered by the next queued action (by default, the message box's "OK", or accept()).
class DialogAnswerer : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void(QWidget *dialog)>;
    explicit DialogAnswerer(QObject *parent = nullptr);
    ~DialogAnswerer() override;

    // Queue an answer: press the message box button with this text ("OK", "&Yes", "Cancel").
    void pressButton(const QString &text);
    // Queue a free-form action on the next dialog.
    void act(Action action);

    const QList<SeenDialog> &seen() const { return m_seen; }
    QStringList texts() const;
    void clear() { m_seen.clear(); }

private:
    void poll();
    QTimer m_timer;
    QList<Action> m_actions;
    QList<SeenDialog> m_seen;
    QWidget *m_current = nullptr;
};

// Runs SQL (one statement or a script) on an SQLite file with the sqlite3 tool, as runTool()
// does. Rows come one a line, values between "|".
QString sqlite(const QString &file, const QString &sql, int *exitCode = nullptr);

// Fails the test unless the program has shown one dialog, its error box with this message:
// the application title as caption, the error icon.
void verifyOneErrorBox(const DialogAnswerer &answerer, const QString &message);

// Fails the test, with their texts, if the program has shown any dialog.
void verifyNoDialogs(const DialogAnswerer &answerer);

// The control of a dialog that a key pressed now would reach: waits until the dialog is the
// active window and the focus is inside it. Null when that does not happen in five seconds.
QWidget *settledFocus(QWidget *dialog);

// Ends the test program after control() has failed the test: the screens that the test
// left behind are not taken down.
[[noreturn]] void endAfterMissingControl();

// Saves a picture of the widget's window for a person to look at; a picture that cannot be
// taken or saved fails the test (and gives an empty path).
QString saveScreenshot(QWidget *widget, const QString &name);

// Closes any modal dialog still open.
void closeLeftoverDialogs();

// Thrown by control() once it has failed the test: a test cannot go on without its
// control, and KIOSK_TEST_MAIN ends the test program with the failure.
struct MissingControl {
};

// Finds a named control of a screen. A wrong name fails the test at the caller's line and
// stops the test program.
template <typename T>
T *control(QObject *screen, const char *name, const char *file = __builtin_FILE(), int line = __builtin_LINE())
{
    T *child = screen ? screen->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    if (!child) {
        const QByteArray message = QByteArrayLiteral("control ") + name + " not found in " +
                                   (screen ? screen->objectName().toUtf8() : QByteArrayLiteral("no screen"));
        QTest::qFail(message.constData(), file, line);
        throw MissingControl();
    }
    return child;
}
