/*
 * Test support built around a timer that watches for modal dialogs. While the program under test
 * blocks in a dialog, that dialog's own event loop keeps the timer firing, so the answerer can
 * record what is shown and then answer it. Tests queue their answers before the call that opens
 * the dialogs, and afterwards compare the record, either field by field or as one-line
 * descriptions. The remaining helpers wait for focus, take pictures and end or tidy up a test.
 */
#include "coreutil.h"

#include "errors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QProcess>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

DialogAnswerer::DialogAnswerer(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::poll);
    m_timer.start(25);
}

DialogAnswerer::~DialogAnswerer() = default;

void DialogAnswerer::pressButton(const QString &text)
{
    // The text must match exactly, mnemonic included: "Yes" does not press "&Yes". Without a match
    // the dialog is rejected, so the test goes on with a warning instead of hanging in the dialog.
    m_actions.append([text](QWidget *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            for (QAbstractButton *button : box->buttons()) {
                if (button->text() == text) {
                    button->click();
                    return;
                }
            }
        }
        qWarning("no button %s in dialog", qPrintable(text));
        if (auto *d = qobject_cast<QDialog *>(dialog))
            d->reject();
    });
}

void DialogAnswerer::act(Action action)
{
    m_actions.append(std::move(action));
}

QStringList DialogAnswerer::texts() const
{
    QStringList list;
    for (const SeenDialog &d : m_seen)
        list << d.text;
    return list;
}

void DialogAnswerer::poll()
{
    QWidget *dialog = QApplication::activeModalWidget();
    // A dialog whose answer is still pending is skipped, or each 25 ms tick would record it again
    // and use up another action.
    if (!dialog || dialog == m_current || !dialog->isVisible())
        return;
    m_current = dialog;
    SeenDialog seen;
    seen.title = dialog->windowTitle();
    seen.className = QString::fromLatin1(dialog->metaObject()->className());
    if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            seen.buttons << button->text();
    }
    m_seen.append(seen);
    // An empty action, queued or not, selects the default answer below.
    Action action = m_actions.isEmpty() ? Action() : m_actions.takeFirst();
    QWidget *target = dialog;
    // Answering from a separate event lets this slot return first, so the timer can still meet a
    // further dialog that the answer itself opens. With the dialog as context, the answer is
    // dropped if the dialog is destroyed before.
    QTimer::singleShot(0, dialog, [this, action, target] {
        if (action) {
            action(target);
        } else if (auto *box = qobject_cast<QMessageBox *>(target)) {
            if (!box->buttons().isEmpty())
                box->buttons().first()->click();
        } else if (auto *d = qobject_cast<QDialog *>(target)) {
            d->accept();
        }
        // A dialog that its action left open counts as new at the next tick: it is recorded again
        // and takes the next action.
        m_current = nullptr;
    });
}

QString describeDialog(const SeenDialog &dialog)
{
    const QHash<QMessageBox::Icon, QString> icons{{QMessageBox::NoIcon, QStringLiteral("no icon")},
                                                  {QMessageBox::Information, QStringLiteral("information")},
                                                  {QMessageBox::Warning, QStringLiteral("warning")},
                                                  {QMessageBox::Critical, QStringLiteral("error")},
                                                  {QMessageBox::Question, QStringLiteral("question")}};
    // One arg() call fills all four places in a single pass, so a "%1" inside a dialog's text
    // stays as it is.
    return QStringLiteral("%1 | %2 | %3 | %4")
        .arg(icons.value(dialog.icon), dialog.title, dialog.buttons.join(u','), dialog.text);
}

QString errorBox(const QString &text)
{
    SeenDialog box;
    box.title = applicationTitle();
    box.icon = QMessageBox::Critical;
    box.buttons = QStringList{QStringLiteral("OK")};
    box.text = text;
    return describeDialog(box);
}

QString sqlite(const QString &file, const QString &sql, int *exitCode)
{
    return runTool(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file}, sql, exitCode);
}

void verifyOneErrorBox(const DialogAnswerer &answerer, const QString &message)
{
    // Checked first because the lines below index the first entry; a failed comparison leaves only
    // this function, and the caller runs on.
    QCOMPARE(answerer.seen().size(), 1);
    QCOMPARE(answerer.seen()[0].title, applicationTitle());
    QCOMPARE(answerer.seen()[0].text, errorBoxText(message));
    QCOMPARE(answerer.seen()[0].icon, QMessageBox::Critical);
}

void verifyNoDialogs(const DialogAnswerer &answerer)
{
    QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.texts().join(QLatin1Char('\n'))));
}

QWidget *settledFocus(QWidget *dialog)
{
    const auto settled = [dialog] {
        QWidget *focus = QApplication::focusWidget();
        return QApplication::activeWindow() == dialog && focus && focus->window() == dialog;
    };
    return QTest::qWaitFor(settled, 5000) ? QApplication::focusWidget() : nullptr;
}

QString saveScreenshot(QWidget *widget, const QString &name)
{
    QDir().mkpath(QStringLiteral(KIOSK_SCREENSHOT_DIR));
    const QString path = QStringLiteral(KIOSK_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    QWidget *window = widget->window();
    // Lets pending layout and paint events finish before the picture is taken.
    QApplication::processEvents();
    const QPixmap picture = window->grab();
    if (picture.isNull() || !picture.save(path)) {
        QTest::qFail(qPrintable(QStringLiteral("screenshot %1 could not be saved").arg(path)), __FILE__, __LINE__);
        return QString();
    }
    return path;
}

void endAfterMissingControl()
{
    // _Exit() runs no destructors and need not flush the streams, so the failure report is written
    // out by hand first.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(1);
}

void closeLeftoverDialogs()
{
    while (QWidget *dialog = QApplication::activeModalWidget()) {
        if (auto *d = qobject_cast<QDialog *>(dialog))
            d->reject();
        else
            dialog->close();
        QApplication::processEvents();
    }
}
