#pragma once

#include <QApplication>

// The application object. Handlers catch their own failures (guarded(), guard.h); notify()
// is only the last resort for a failure that escaped a handler anyway: it shows whatever
// was thrown in the error box, and the event loop goes on.
class KioskApplication : public QApplication
{
    Q_OBJECT
public:
    // The salon's fonts are registered as the application starts, or left to the kiosk's
    // start-up, which registers them while the opening animation plays: fontconfig reads its
    // whole configuration the first time, some milliseconds nobody need wait for.
    enum class SalonFonts { AtOnce, DuringStartUp };
    KioskApplication(int &argc, char **argv, SalonFonts fonts = SalonFonts::AtOnce);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Makes the salon's fonts available: Tahoma and MS Sans Serif come from the Wine font
// package, which does not register them with fontconfig.
void registerSalonFonts();
