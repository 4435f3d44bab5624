// The kiosk's own start-up with its opening animation. Besides the moment it takes input,
// it prints how long the animation took ("animation_ns", which bench/startup.sh takes off)
// and the gaps between the animation's frames ("frame_gap_ms", one line each).
#include "Unit1.h"
#include "application.h"
#include "startup.h"
#include "startup_common.h"
#include "windowanimation.h"

int main(int argc, char **argv)
{
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    KioskApplication app(argc, argv, KioskApplication::SalonFonts::DuringStartUp);
    beginStartUp();
    while (!startUpEnded())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    reportReady(Form1);
    std::printf("animation_ns %lld\n", (long long)lastAnimationLength());
    const QList<qint64> &frames = lastAnimationFrames();
    for (qsizetype i = 1; i < frames.size(); ++i)
        std::printf("frame_gap_ms %.2f\n", (frames[i] - frames[i - 1]) / 1e6);
    std::fflush(stdout);
    destroyScreens();
    return 0;
}
