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
    // start-up, which registers them while the opening animation plays.
    enum class SalonFonts { AtOnce, DuringStartUp };
    KioskApplication(int &argc, char **argv, SalonFonts fonts = SalonFonts::AtOnce);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Makes the salon's fonts available: Tahoma and MS Sans Serif come from the Wine font
// package, which does not register them with fontconfig.
void registerSalonFonts();

// The launcher's message (packaging/laventira: the working folder cannot be made) where the
// desktop has no other way to show it: a box with the error icon, the title "ЛАВЕНТИРА",
// the whole text word-wrapped, and "OK". Returns when it is closed. The program shows it
// instead of starting when the launcher runs it as "Project1 --launcher-message TEXT".
void showLauncherMessage(const QString &text);
// The switch, and whether the command line is the launcher's message (its text follows it).
inline constexpr char launcherMessageSwitch[] = "--launcher-message";
bool isLauncherMessage(int argc, char **argv);
