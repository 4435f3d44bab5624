#pragma once

#include <QColor>
#include <QString>

class QWindow;

// Full-screen mode, for a PC that is the salon's kiosk and nothing else ("fullscreen" in
// kiosk.ini, kiosksettings.h). One window of the salon's colour covers the whole display,
// beneath every other window whatever is clicked, so the desktop is never seen: not around a
// screen, not between two screens, not while a box is open. Each screen stays a top-level
// window of its own, shown and hidden as ever, without a frame, at the centre of the display.
// Outside full-screen mode the screens are ordinary framed windows on the desktop.

// Puts the display into the mode the settings file asks for, before the first screen is
// built: in full-screen mode the backdrop goes up, and the screens built from here on have no
// frame. What the file holds that cannot be used goes to the technician's log.
void beginKioskDisplay(const QString &settingsFile);
// Takes the backdrop down once the screens are gone; the screens built afterwards are framed
// windows again until the next beginKioskDisplay().
void endKioskDisplay();

// Whether the screens are shown full screen.
bool fullScreenMode();
// The backdrop's window while it is up, else null.
QWindow *backdropWindow();
// The salon's colour, the main menu's own: a dark purple.
QColor salonColour();
