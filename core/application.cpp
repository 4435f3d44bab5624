/*
 * Sets up the application object, the fonts and the launcher's message box. Exceptions that reach
 * event delivery are reported there, so the event loop can continue.
 */
#include "application.h"

#include "errors.h"

#include <QFile>
#include <QFontDatabase>
#include <QIcon>
#include <QMessageBox>

#include <cstring>

KioskApplication::KioskApplication(int &argc, char **argv, SalonFonts fonts) : QApplication(argc, argv)
{
    // Closing or hiding the last window does not end the program; it has to be quit explicitly.
    setQuitOnLastWindowClosed(false);
    if (fonts == SalonFonts::AtOnce)
        registerSalonFonts();
}

bool KioskApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
        // The event counts as handled, although its handler did not finish.
        return true;
    }
}

void registerSalonFonts()
{
    static bool done = false;
    if (done)
        return;
    // Set before the files are tried, so a missing font is not looked for again by a later call.
    done = true;
    static const char *const files[] = {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"};
    for (const char *file : files) {
        const QString path = QStringLiteral("/usr/share/wine/fonts/") + QLatin1String(file);
        if (QFile::exists(path))
            QFontDatabase::addApplicationFont(path);
    }
}

void showLauncherMessage(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("ЛАВЕНТИРА"), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("launcherMessage"));
    // Characters such as "<" in the text are shown as they are, not read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowIcon(QIcon::fromTheme(QStringLiteral("laventira")));
    box.exec();
}

bool isLauncherMessage(int argc, char **argv)
{
    // Exactly three arguments: the program's name, the switch and the text, which must therefore
    // arrive as one argument.
    return argc == 3 && std::strcmp(argv[1], launcherMessageSwitch) == 0;
}
