/*
 * Gives the tests a working folder, a running kiosk and ways to describe its screens. A WorkDir is
 * made before startKiosk(), since it changes the current folder of the whole process, and should
 * outlive the kiosk that runs in it. startKiosk() returns once start-up and the table's opening
 * are over or a time limit has passed, and stopKiosk() takes the screens down again. The remaining
 * functions find screens by name, put fonts and colours into comparable text, and list controls
 * straight from the .ui files.
 */
#include "testutil.h"

#include "Unit1.h"
#include "Unit11.h"
#include "startup.h"
#include "table.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QXmlStreamReader>

// The files are bit flags, so they combine: Music | PriceList copies two files. The previous
// folder is noted before the change, for the destructor to go back to.
WorkDir::WorkDir(int files) : m_previous(QDir::currentPath())
{
    const QString assets = QStringLiteral(KIOSK_DEPLOY_ASSETS);
    if (files & Music)
        QFile::copy(assets + QStringLiteral("/1.mp3"), m_dir.filePath(QStringLiteral("1.mp3")));
    if (files & Picture)
        QFile::copy(assets + QStringLiteral("/1.gif"), m_dir.filePath(QStringLiteral("1.gif")));
    if (files & PriceList) {
        const QString db = m_dir.filePath(QStringLiteral("tavum.mdb"));
        QFile::copy(QStringLiteral(KIOSK_SEED_DB), db);
        // QFile::copy carries the source's permissions over, so a read-only seed would give a
        // database that the kiosk cannot write to.
        QFile(db).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    QDir::setCurrent(m_dir.path());
}

WorkDir::~WorkDir()
{
    // Runs before m_dir is destroyed, so the process has already left that folder.
    QDir::setCurrent(m_previous);
}

void WorkDir::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

void startKiosk(int animationMs)
{
    // Set before start-up begins, so the value is in place for everything start-up does.
    TForm1::animationMs = animationMs;
    beginStartUp();
    // Start-up runs in the event loop: its boxes come and are answered meanwhile.
    if (!QTest::qWaitFor([] { return startUpEnded(); }, 120000))
        qFatal("start-up did not end within two minutes");
    QApplication::processEvents();
    // The price list's table opens on a thread of its own: start-up is through for a test
    // once it is open, or its box has been shown.
    if (Form11 && !QTest::qWaitFor([] { return !Form11->tbl1->isOpening(); }, 60000))
        qWarning("the price list's table did not open");
}

void stopKiosk()
{
    // Dialogs go first, so that none is still open when the screens are destroyed.
    closeLeftoverDialogs();
    destroyScreens();
}

QString receiptText(const QStringList &lines)
{
    // The last line gets its line break too: "a" and "b" become "a\nb\n". An empty list gives a
    // single line break.
    return lines.join(u'\n') + u'\n';
}

Form *screenNamed(const QString &name)
{
    for (Form *screen : Form::screens())
        if (screen->objectName() == name)
            return screen;
    return nullptr;
}

Form *screenNo(int n)
{
    return screenNamed(QStringLiteral("Form%1").arg(n));
}

// A bold 16 pixel Arial in red reads "Arial 16px bold #ff0000". A font sized in points has no
// pixel size and shows as -1px.
QString describeLook(const QFont &font, const QColor &colour)
{
    return QStringLiteral("%1 %2px%3%4 %5")
        .arg(font.family())
        .arg(font.pixelSize())
        .arg(font.bold() ? QStringLiteral(" bold") : QString())
        .arg(font.italic() ? QStringLiteral(" italic") : QString())
        .arg(colour.name());
}

QString lookOf(const QWidget *widget, QPalette::ColorRole role)
{
    // The Active group is named outright, so the result does not depend on which window has the
    // focus.
    return describeLook(widget->font(), widget->palette().color(QPalette::Active, role));
}

QStringList controlsOfDefinitions(const QStringList &classes)
{
    QStringList controls;
    // Only the folders themselves are searched, not their subfolders, and the files come in no set
    // order, so a comparison should sort the result.
    for (const char *folder : {"shell", "catalogue", "billing", "pricelist"}) {
        QDirIterator files(QStringLiteral(KIOSK_SOURCE_DIR "/") + QLatin1String(folder), {QStringLiteral("*.ui")});
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                qFatal("cannot read %s", qPrintable(file.fileName()));
            QXmlStreamReader xml(&file);
            QString screen;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("widget"))
                    continue;
                const QString name = xml.attributes().value(QLatin1String("name")).toString();
                // The first widget of a file is the screen itself: it gives the prefix and is not
                // listed. A later widget "btn1" of a wanted class in Form1 becomes "Form1/btn1".
                if (screen.isEmpty())
                    screen = name;
                else if (classes.contains(xml.attributes().value(QLatin1String("class"))))
                    controls << screen + u'/' + name;
            }
            // A parse error also makes atEnd() true, so without this check a broken file would
            // pass as a short one.
            if (xml.hasError())
                qFatal("%s: %s", qPrintable(file.fileName()), qPrintable(xml.errorString()));
        }
    }
    return controls;
}
