#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

// The screens' pictures stay compressed in the program's resource until they are first
// seen; the screens are built with them attached, and changing screens reads nothing.
//
// A screen definition names each picture in the label's ordinary "pixmap" property, so Qt
// Designer shows it, and has pictureFromResource as its pixmap function: what a label gets
// from it is a stand-in that only names the resource. A Picture keeps that name and decodes
// the picture when it is first shown (before its first paint), straight to the size it is
// drawn at in device pixels (its bounds when stretched, the picture's own size otherwise,
// times the device pixel ratio), from the resource's high-density variant "<name>@2x.jpg"
// where there is one and the ratio is above 1. Once a window has painted its first picture,
// its other pictures (its hidden tab pages) are decoded one at a time while the program is
// idle.

// The pixmap function of the screen definitions. Gives a stand-in that a Picture, a speed
// button's glyph or decodedPixmap turns into the picture.
QPixmap pictureFromResource(const QString &resource);

// The resource a stand-in names; empty for any other pixmap.
QString standInResource(const QPixmap &pixmap);

// The pixmap itself, or the whole decoded picture when it is a stand-in (for small
// pictures needed at once, such as a button's glyph).
QPixmap decodedPixmap(const QPixmap &pixmap);

class Picture : public QLabel
{
    Q_OBJECT
public:
    explicit Picture(QWidget *parent = nullptr);

    // Takes a stand-in from pictureFromResource; any other pixmap is shown as given.
    void setPixmap(const QPixmap &pixmap);

    // Called once after the screen definition has set the label up: a stretched picture
    // (scaledContents) is decoded to the label's bounds, so the label itself scales nothing.
    void prepare();

    QString resource() const { return m_resource; }
    bool isStretched() const { return m_stretched; }
    bool isDecoded() const { return m_resource.isEmpty() || m_decodedRatio > 0; }

    // Decodes the picture now for the label's current device pixel ratio, unless it is so
    // already.
    void decode();

    // The size the picture is drawn at, in the label's pixels.
    QSize drawnSize() const;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_resource;
    bool m_stretched = false;
    qreal m_decodedRatio = 0;
    bool m_restScheduled = false;
};

// Decodes, one at a time while the program is idle, every picture of the window that is
// not decoded yet.
void decodeRestWhenIdle(QWidget *window);
