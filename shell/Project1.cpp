#include "application.h"
#include "startup.h"

int main(int argc, char **argv)
{
    // The music plays through GStreamer, whose MP3 decoder the salon's machines have.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    KioskApplication app(argc, argv, KioskApplication::SalonFonts::DuringStartUp);
    return runKiosk();
}
