#include "widgets.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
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

void ClickableImage::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    Picture::mousePressEvent(event);
}

void ClickableImage::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    Picture::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

RadioOption::RadioOption(QWidget *parent) : QRadioButton(parent)
{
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
