/*
 * Turns the text of a settings file into KioskSettings, one line at a time. A line that cannot be
 * used adds an entry to problems and parsing goes on with the next. readKioskSettings() fetches
 * the text and turns a failure to open or read it into such an entry too, so its caller gets
 * usable settings either way.
 */
#include "kiosksettings.h"

#include "errors.h"
#include "filereader.h"

#include <QFileInfo>

namespace {

// A settings file of a few lines; anything larger is no settings file.
constexpr qint64 kMaxSettingsBytes = 64 * 1024;

// A value as the settings file writes it: what follows ";" outside double quotes is a
// comment, and the quotes around a value are not part of it.
QString valueOf(const QString &raw)
{
    // The value "a;b" ; note gives a;b, because the first ";" stands inside quotes. Blanks at the
    // ends go even when they were quoted.
    QString value;
    bool quoted = false;
    for (const QChar c : raw) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char(';') && !quoted)
            break;
        else
            value += c;
    }
    return value.trimmed();
}

} // namespace

bool settingsSwitch(const QString &value, bool *ok)
{
    // The whole value must match a word, so an empty one is refused.
    static const char *const yes[] = {"true", "yes", "on", "1"};
    static const char *const no[] = {"false", "no", "off", "0"};
    *ok = true;
    for (const char *word : yes)
        if (value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    for (const char *word : no)
        if (value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return false;
    *ok = false;
    return false;
}

KioskSettings kioskSettingsFromText(const QByteArray &text, const QString &fileName)
{
    KioskSettings settings;
    QString section;
    // Counts blank, comment and foreign lines too, so that the number in a problem is the line's
    // place in the file, from 1.
    int number = 0;
    const auto problem = [&](const QString &what) {
        settings.problems << QStringLiteral("%1, line %2: %3").arg(fileName).arg(number).arg(what);
    };
    for (const QByteArray &raw : text.split('\n')) {
        ++number;
        // Trimming also removes the carriage return that a file with CR LF line ends leaves after
        // the split.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        // Other sections belong to other parts of the program, which judge their own lines.
        if (section != QLatin1String("kiosk"))
            continue;
        // Zero means an empty key, -1 no "=" at all. Only the first "=" divides the line, so a
        // value may contain more of them.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            problem(QStringLiteral("this is not a line of a settings file"));
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString value = valueOf(line.mid(equals + 1));
        if (key != QLatin1String("fullscreen")) {
            problem(QStringLiteral("unknown setting \"%1\" (known: fullscreen)").arg(key));
            continue;
        }
        bool ok = false;
        const bool on = settingsSwitch(value, &ok);
        // A refused value leaves what an earlier line set; of several valid lines the last one
        // counts.
        if (ok)
            settings.fullScreen = on;
        else
            problem(QStringLiteral("fullscreen is true or false, not \"%1\"").arg(value));
    }
    return settings;
}

KioskSettings readKioskSettings(const QString &fileName)
{
    // exists() follows links and is false for one whose target is gone. Such a link still goes on
    // to be opened, so it is reported as a problem instead of passing for a file that is not
    // there.
    if (!QFileInfo::exists(fileName) && !QFileInfo(fileName).isSymLink())
        return KioskSettings();
    try {
        return kioskSettingsFromText(readWholeFile(fileName, kMaxSettingsBytes), fileName);
    } catch (const Exception &e) {
        KioskSettings settings;
        settings.problems << e.message();
        return settings;
    }
}
