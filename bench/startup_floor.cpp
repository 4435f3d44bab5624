// The floor: a bare window of the main menu's size that opens and plays the same music
// with the same audio library.
#include "mediaplayer.h"
#include "startup_common.h"

#include <QApplication>

int main(int argc, char **argv)
{
    qputenv("QT_MEDIA_BACKEND", "gstreamer");
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1057, 689);
    MediaPlayer player;
    player.setFileName(QStringLiteral("1.mp3"));
    player.open();
    player.play();
    window.show();
    reportReady(&window);
    return 0;
}
