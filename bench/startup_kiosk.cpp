// The kiosk's own start-up, without the opening animation's fixed two seconds.
#include "Unit1.h"
#include "application.h"
#include "startup.h"
#include "startup_common.h"

int main(int argc, char **argv)
{
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    KioskApplication app(argc, argv);
    TForm1::animationMs = 0;
    createScreens();
    startRunning();
    reportReady(Form1);
    destroyScreens();
    return 0;
}
