#include "errors.h"

#include "form.h"
#include "log.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

QString errorBoxText(const QString &message)
{
    if (message.isEmpty())
        return message;
    // The rule compares bytes of the program's single-byte texts; every Cyrillic letter
    // sorts after "." there just as every non-ASCII character does here.
    return message.back() > QLatin1Char('.') ? message + QLatin1Char('.') : message;
}

QString applicationTitleFor(const QString &programPath)
{
    QString name = QFileInfo(programPath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString applicationTitle()
{
    return applicationTitleFor(QCoreApplication::applicationFilePath());
}

namespace {

// The screen a box is about, for the technician's log: the active screen; before the main
// menu has first been shown, start-up; otherwise the screens on view.
QString screenOfBox(const QWidget *active)
{
    if (const auto *screen = qobject_cast<const Form *>(active ? active->window() : nullptr))
        return screen->objectName();
    if (!Form::mainScreen())
        return QStringLiteral("no screen");
    if (!Form::mainScreen()->shownBefore())
        return QStringLiteral("start-up");
    QStringList onView;
    for (const Form *screen : Form::screens())
        if (screen->isVisible())
            onView << screen->objectName();
    return onView.isEmpty() ? QStringLiteral("no screen on view") : onView.join(QLatin1Char('+'));
}

} // namespace

void showErrorBox(const QString &message)
{
    QWidget *active = QApplication::activeWindow();
    const QString text = errorBoxText(message);
    logEvent("error", screenOfBox(active) + QStringLiteral(": ") + logSafe(text));
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (active && active->isVisible())
        active->activateWindow();
}

QString unknownExceptionMessage()
{
    return QStringLiteral("Unknown exception");
}

void reportCurrentException() noexcept
{
    try {
        throw;
    } catch (const Exception &e) {
        showErrorBox(e.message());
    } catch (const std::exception &e) {
        showErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // A thrown value that is no exception class carries no message of its own.
        showErrorBox(unknownExceptionMessage());
    }
}
