#pragma once

#include <QApplication>

// The application object. Every exception that escapes an event handler ends up in
// notify(), which shows it in the error box; the event loop then goes on.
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
