#include "application.h"
#include "databasesettings.h"
#include "kiosksettings.h"
#include "log.h"
#include "startup.h"

#include <QDir>

namespace {

// The technician's first line of every run: which program, in which folder, on which price
// list, and how it shows itself.
void logStart()
{
    const DatabaseSettings database = readDatabaseSettings(QString::fromLatin1(kSettingsFileName));
    QString engine = database.engine.isEmpty() ? QStringLiteral("sqlite (tavum.mdb)") : database.engine;
    if (!database.error.isEmpty())
        engine = QStringLiteral("none (the settings file is refused)");
    const bool fullScreen = readKioskSettings(QString::fromLatin1(kKioskSettingsFileName)).fullScreen;
    logEvent("start", QStringLiteral("version %1, working folder %2, price list engine %3, %4")
                          .arg(QStringLiteral(KIOSK_VERSION), QDir::currentPath(), engine,
                               fullScreen ? QStringLiteral("full screen") : QStringLiteral("windows on the desktop")));
}

} // namespace

int main(int argc, char **argv)
{
    // The launcher's message, shown by the program where the desktop has nothing else that
    // shows Russian text readably; the kiosk does not start.
    if (isLauncherMessage(argc, argv)) {
        const QString text = QString::fromLocal8Bit(argv[2]);
        QApplication app(argc, argv);
        showLauncherMessage(text);
        return 0;
    }
    // The music plays through GStreamer, whose MP3 decoder the salon's machines have.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    KioskApplication app(argc, argv, KioskApplication::SalonFonts::DuringStartUp);
    logStart();
    return runKiosk();
}
