#pragma once

// Test tools that start the kiosk: working directories, start-up and shutdown, the worked example.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "coreutil.h"
#include "receiptexample.h"

#include <QColor>
#include <QFont>
#include <QPalette>

class Form;
class QWidget;

// A fresh working directory holding the files the kiosk reads at start-up.
class WorkDir
{
public:
    enum File { Music = 1, Picture = 2, PriceList = 4, All = 7 };
    explicit WorkDir(int files = All);
    ~WorkDir();
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Puts the given bytes into a file of the working directory.
    void write(const QString &name, const QByteArray &bytes) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Start-up as the program does it, without the opening animation's two seconds.
void startKiosk(int animationMs = 0);
void stopKiosk();

// One run of the kiosk, for a test class's init() and cleanup(): a fresh working directory,
// then start-up; when it goes, shutdown, then the directory.
class KioskRun
{
public:
    explicit KioskRun(int files = WorkDir::All) : m_dir(files) { startKiosk(); }
    ~KioskRun() { stopKiosk(); }
    const WorkDir &dir() const { return m_dir; }

private:
    WorkDir m_dir;
};

// The text the bill screen puts into the receipt box for these lines.
QString receiptText(const QStringList &lines);

// The screen of this name (its objectName), from the screen registry; null when it does not exist.
Form *screenNamed(const QString &name);
// The screen FormN by its number, from the screen registry; null when it does not exist.
Form *screenNo(int n);

// The controls of these classes that the product's screen definitions hold (the .ui files of
// its folders, read as they are written), as "Form3/rb9"; a count a new service or picture
// changes is taken from here, not written into a test.
QStringList controlsOfDefinitions(const QStringList &classes);

// How a text looks, as one string: font family, character height in pixels, bold, italic
// and colour ("Times New Roman 21px bold #000080").
QString describeLook(const QFont &font, const QColor &colour);
// How a control's text looks, in the colour of the given role.
QString lookOf(const QWidget *widget, QPalette::ColorRole role);
