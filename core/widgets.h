#pragma once

#include "pictures.h"

#include <QAbstractButton>
#include <QColor>
#include <QPalette>
#include <QPixmap>
#include <QRadioButton>

#include <functional>

class QLabel;

// A speed button: takes no keyboard focus and has no access keys; acts when the mouse
// button is released over it. A flat one is transparent and draws its frame only while
// the mouse is over it. Its glyph is drawn left of the caption, with the colour of the
// glyph's bottom-left pixel as transparent; a glyph named by a screen definition is decoded
// at once.
class SpeedButton : public QAbstractButton
{
    Q_OBJECT
    Q_PROPERTY(bool flat READ isFlat WRITE setFlat)
    Q_PROPERTY(QPixmap glyph READ glyph WRITE setGlyph)
public:
    explicit SpeedButton(QWidget *parent = nullptr);

    bool isFlat() const { return m_flat; }
    void setFlat(bool flat);
    QPixmap glyph() const { return m_glyph; }
    void setGlyph(const QPixmap &glyph);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_flat = true;
    QPixmap m_glyph;
};

// A picture that acts as a button: clicked() when the mouse button is pressed and
// released over it. A screen reader sees it as a button with a press action, which clicks
// it once the reader's request has been answered.
class ClickableImage : public Picture
{
    Q_OBJECT
public:
    explicit ClickableImage(QWidget *parent = nullptr);

    // Clicks it as the mouse does.
    void click() { emit clicked(); }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

// A radio option whose handler runs only when a click turns it from unchecked to
// checked. Checking it unchecks the other options of the same parent without running
// their handlers; a click on a checked option does nothing.
class RadioOption : public QRadioButton
{
    Q_OBJECT
public:
    explicit RadioOption(QWidget *parent = nullptr);

signals:
    void turnedOn();

protected:
    void nextCheckState() override;

private:
    bool m_clickTurnedOn = false;
};

// The system's button-face colour (clBtnFace): the button colour of the application's
// palette, the platform's under its style. Every surface designed in that colour is
// painted in this one.
QColor clBtnFace();

// Gives a widget's colour role this colour, active, inactive and disabled alike.
void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour);

// Sizes a label to its text, one line per line break, keeping its top-left corner: as
// wide as the text's advance, and wider where the ink reaches further (the slant of an
// italic letter at either end), so that the whole text shows.
void sizeToText(QLabel *label);

// Runs the handler, inside the handler guard, once: when the widget is first shown, before
// its first paint. For work that only a widget on view needs (measuring text loads its
// font; an animation's frames), so that start-up does not do it for screens not yet opened.
void whenFirstShown(QWidget *widget, std::function<void()> handler);
