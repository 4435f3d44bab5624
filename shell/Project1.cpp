#include "application.h"
#include "startup.h"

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
    return runKiosk();
}
