/*
 * Draws and drives the program's own buttons, clickable pictures and radio options, and holds
 * helpers for colours, label sizes and work put off until a widget is shown. Mouse clicks and a
 * screen reader's press action on a picture end in the same clicked signal, the reader's by way of
 * the event loop. The radio option passes a flag from its state change to its click signal, so it
 * relies on Qt calling nextCheckState before clicked.
 */
#include "widgets.h"

#include "guard.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <qdrawutil.h>

SpeedButton::SpeedButton(QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void SpeedButton::setFlat(bool flat)
{
    m_flat = flat;
    update();
}

void SpeedButton::setGlyph(const QPixmap &glyph)
{
    // Decoding comes first because the transparent colour is read from the real pixels: for a
    // glyph 16 pixels high, the one at (0, 15). Only pixels of exactly that colour are masked out.
    m_glyph = decodedPixmap(glyph);
    if (!m_glyph.isNull()) {
        const QColor transparent = m_glyph.toImage().pixelColor(0, m_glyph.height() - 1);
        m_glyph.setMask(m_glyph.createMaskFromColor(transparent, Qt::MaskInColor));
    }
    update();
}

QSize SpeedButton::sizeHint() const
{
    return QSize(23, 22);
}

void SpeedButton::enterEvent(QEnterEvent *event)
{
    update();
    QAbstractButton::enterEvent(event);
}

void SpeedButton::leaveEvent(QEvent *event)
{
    update();
    QAbstractButton::leaveEvent(event);
}

void SpeedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool down = isDown();
    const bool hot = underMouse() && isEnabled();
    // A raised or sunken panel is filled with the button brush; the flat one passes no brush, so
    // what lies behind it stays visible. A disabled flat button gets no frame from the mouse being
    // over it.
    if (!m_flat) {
        qDrawShadePanel(&p, rect(), palette(), down, 1, &palette().brush(QPalette::Button));
    } else if (hot || down) {
        qDrawShadePanel(&p, rect(), palette(), down, 1, nullptr);
    }

    const QString caption = text();
    const QFontMetrics fm(font());
    const int spacing = (!m_glyph.isNull() && !caption.isEmpty()) ? 4 : 0;
    const int textWidth = caption.isEmpty() ? 0 : fm.horizontalAdvance(caption);
    const int glyphWidth = m_glyph.isNull() ? 0 : m_glyph.width();
    const int total = glyphWidth + spacing + textWidth;
    // Glyph, gap and caption are centred as one block. With a width of 100, a glyph of 16 and a
    // caption of 40, the total is 60, so the glyph starts at 20 and the caption at 40. While the
    // button is down both move one pixel right and down.
    int x = (width() - total) / 2 + (down ? 1 : 0);
    const int shift = down ? 1 : 0;
    if (!m_glyph.isNull()) {
        p.drawPixmap(x, (height() - m_glyph.height()) / 2 + shift, m_glyph);
        x += glyphWidth + spacing;
    }
    if (!caption.isEmpty()) {
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(QRect(x, shift, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                   caption);
    }
}

namespace {

// A clickable picture as a screen reader sees it: a button, named as the picture, that its
// press action clicks where a mouse click would: on view, and not behind an open box. The
// click comes after the reader's request has been answered, as with the toolkit's own
// buttons, so that a handler that opens a box does not keep the reader waiting for its answer.
class AccessibleClickableImage : public QAccessibleWidget
{
public:
    explicit AccessibleClickableImage(ClickableImage *image) : QAccessibleWidget(image, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        QWidget *image = widget();
        const QWidget *box = QApplication::activeModalWidget();
        if (action != pressAction() || !image->isVisible() || !image->isEnabled() ||
            (box && box != image->window() && !box->isAncestorOf(image)))
            return;
        // The image is the timer's context object, so if it is destroyed before the event loop
        // gets here, the click is dropped.
        QTimer::singleShot(0, static_cast<ClickableImage *>(image), &ClickableImage::click);
    }
};

// Qt asks installed factories by class name; a null result leaves the object to the others.
QAccessibleInterface *accessibleClickableImage(const QString &className, QObject *object)
{
    if (className == QLatin1String(ClickableImage::staticMetaObject.className()) && object->isWidgetType())
        return new AccessibleClickableImage(static_cast<ClickableImage *>(object));
    return nullptr;
}

} // namespace

ClickableImage::ClickableImage(QWidget *parent) : Picture(parent)
{
    // The static's initialiser runs once, so the factory is installed with the first image and not
    // again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleClickableImage);
        return true;
    }();
    Q_UNUSED(installed);
}

void ClickableImage::mousePressEvent(QMouseEvent *event)
{
    // A press of another button clears the flag, so pressing the right button while the left is
    // held cancels the click.
    m_pressed = event->button() == Qt::LeftButton;
    Picture::mousePressEvent(event);
}

void ClickableImage::mouseReleaseEvent(QMouseEvent *event)
{
    // The result is worked out before the flag is reset and the base class handles the event. The
    // signal goes out last, so no member is used after a handler has run.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    Picture::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

RadioOption::RadioOption(QWidget *parent) : QRadioButton(parent)
{
    // The flag is cleared before the signal, so a handler that causes another click does not find
    // it still set. Checking the option from code does not emit clicked, and so does not emit
    // turnedOn.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_clickTurnedOn) {
            m_clickTurnedOn = false;
            emit turnedOn();
        }
    });
}

void RadioOption::nextCheckState()
{
    const bool wasChecked = isChecked();
    QRadioButton::nextCheckState();
    m_clickTurnedOn = !wasChecked && isChecked();
}

QColor clBtnFace()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void sizeToText(QLabel *label)
{
    const QFontMetrics fm(label->font());
    const bool centred = label->alignment() & Qt::AlignHCenter;
    // How far the ink of the lines reaches past their start (left) and their advance
    // (right); a pixel more where it reaches the edge, for the edge's smoothing.
    int left = 0;
    int right = 0;
    const QStringList lines = label->text().split(u'\n');
    for (const QString &line : lines) {
        const QRect ink = fm.tightBoundingRect(line);
        if (ink.isEmpty())
            continue;
        const int advance = fm.horizontalAdvance(line);
        // Ink starting at -2 asks for 3 pixels on the left, ink starting at 0 for 1.
        if (ink.left() <= 0)
            left = std::max(left, 1 - ink.left());
        // Ink from 1 with a width of 50 ends at 51; against an advance of 49 that asks for 3
        // pixels on the right.
        if (ink.left() + ink.width() > advance)
            right = std::max(right, ink.left() + ink.width() - advance + 1);
    }
    if (centred) {
        // A centred line stays centred: room on both sides alike.
        label->adjustSize();
        label->resize(label->width() + 2 * std::max(left, right), label->height());
    } else {
        // The text starts where the label does; ink left of that start gets room inside.
        if (left > 0)
            label->setIndent(left);
        // The indent must be set before this call, since the label's size hint includes it; the
        // room on the right is not part of the hint and is added afterwards.
        label->adjustSize();
        label->resize(label->width() + right, label->height());
    }
}

namespace {

// Owned by the widget it watches, so it goes with a widget that is never shown.
class FirstShowing : public QObject
{
public:
    FirstShowing(QWidget *widget, std::function<void()> handler)
        : QObject(widget), m_widget(widget), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Show) {
            // Removed before the handler runs, so a handler that hides and shows the widget again
            // does not start itself a second time. Deletion is deferred because this object is
            // still inside its own event filter.
            m_widget->removeEventFilter(this);
            guarded(m_handler);
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_widget;
    std::function<void()> m_handler;
};

} // namespace

void whenFirstShown(QWidget *widget, std::function<void()> handler)
{
    // On a widget already on view, the handler waits for its next show event.
    new FirstShowing(widget, std::move(handler));
}
