#pragma once

#include <QApplication>

// The application object. Handlers catch their own failures (guarded(), guard.h); notify()
// is only the last resort for a failure that escaped a handler anyway: it shows whatever
// was thrown in the error box, and the event loop goes on.
class KioskApplication : public QApplication
{
    Q_OBJECT
public:
    KioskApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Makes the salon's fonts available: Tahoma and MS Sans Serif come from the Wine font
// package, which does not register them with fontconfig.
void registerSalonFonts();
