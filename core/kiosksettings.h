#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How the kiosk shows itself, from the section [kiosk] of the working folder's settings
// file "kiosk.ini" (its section [database] says where the price list lives):
//
//     [kiosk]
//     fullscreen = true    ; the salon's colour over the whole display, the screens on it
//
// Without the file, the section or the key, the screens are ordinary windows on the desktop.
struct KioskSettings {
    bool fullScreen = false;
    // What the file holds that cannot be used, one line each, naming the file and its line;
    // what is not understood leaves its setting at the default.
    QStringList problems;
};

// The settings file's name in the working folder.
inline const char *const kKioskSettingsFileName = "kiosk.ini";

// The settings in a settings file's text; fileName only names the file in the problems.
KioskSettings kioskSettingsFromText(const QByteArray &text, const QString &fileName);

// Reads the settings file; one that does not exist gives the defaults. The file is read as
// every working file is (filereader.h): a named pipe or a device in its place holds nothing
// up, and is a problem.
KioskSettings readKioskSettings(const QString &fileName);

// A yes-or-no value as a settings file writes it ("true", "yes", "on", "1" and their
// opposites, in any case); false in *ok when it is none of them.
bool settingsSwitch(const QString &value, bool *ok);
