#include "pictures.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// Stand-ins waiting for their label, by the stand-in's cache key (a copy of a pixmap keeps
// its key). The screen definition hands each one to its label at once.
QHash<qint64, QString> &standIns()
{
    static QHash<qint64, QString> table;
    return table;
}

QString takeStandIn(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return QString();
    return standIns().take(pixmap.cacheKey());
}

// "form1_img1.jpg" -> "form1_img1@2x.jpg"
QString highDensityName(const QString &resource)
{
    const qsizetype dot = resource.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return resource + QStringLiteral("@2x");
    return resource.left(dot) + QStringLiteral("@2x") + resource.mid(dot);
}

// Decodes the pictures of one window, one per turn of the event loop, so that input and
// paints are never held up by more than one small picture.
class IdleDecoder : public QObject
{
public:
    explicit IdleDecoder(QWidget *window) : QObject(window)
    {
        setObjectName(name());
        const QList<Picture *> pictures = window->findChildren<Picture *>();
        for (Picture *picture : pictures)
            if (!picture->isDecoded())
                m_pending.append(picture);
        // The first pause lets the window's first paint and the next clicks go first.
        m_timer.setInterval(settleMs);
        connect(&m_timer, &QTimer::timeout, this, &IdleDecoder::next);
        m_timer.start();
    }

    static QString name() { return QStringLiteral("pictureIdleDecoder"); }

private:
    static constexpr int settleMs = 50;

    void next()
    {
        m_timer.setInterval(0);
        while (!m_pending.isEmpty()) {
            QPointer<Picture> picture = m_pending.takeFirst();
            if (picture && !picture->isDecoded()) {
                picture->decode();
                return;
            }
        }
        m_timer.stop();
        deleteLater();
    }

    QList<QPointer<Picture>> m_pending;
    QTimer m_timer;
};

} // namespace

QPixmap pictureFromResource(const QString &resource)
{
    QPixmap standIn(1, 1);
    standIns().insert(standIn.cacheKey(), resource);
    return standIn;
}

QString standInResource(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return QString();
    return standIns().value(pixmap.cacheKey());
}

QPixmap decodedPixmap(const QPixmap &pixmap)
{
    const QString resource = takeStandIn(pixmap);
    return resource.isEmpty() ? pixmap : QPixmap(resource);
}

Picture::Picture(QWidget *parent) : QLabel(parent) {}

void Picture::setPixmap(const QPixmap &pixmap)
{
    const QString resource = takeStandIn(pixmap);
    m_resource = resource;
    m_decodedRatio = 0;
    QLabel::setPixmap(resource.isEmpty() ? pixmap : QPixmap());
    if (!resource.isEmpty() && isVisible())
        decode();
}

void Picture::prepare()
{
    m_stretched = hasScaledContents();
    setScaledContents(false);
}

QSize Picture::drawnSize() const
{
    if (m_stretched)
        return size();
    return QImageReader(m_resource).size();
}

void Picture::decode()
{
    const qreal ratio = devicePixelRatioF();
    if (m_resource.isEmpty() || m_decodedRatio == ratio)
        return;
    QString source = m_resource;
    if (ratio > 1) {
        const QString dense = highDensityName(m_resource);
        if (QFile::exists(dense))
            source = dense;
    }
    const QSize device = (QSizeF(drawnSize()) * ratio).toSize();
    QImageReader reader(source);
    // The JPEG decoder scales while it decodes; the result is in the format the window's
    // backing store takes as it is (32-bit RGB for a photograph).
    if (reader.size() != device)
        reader.setScaledSize(device);
    QImage image = reader.read();
    image.setDevicePixelRatio(ratio);
    m_decodedRatio = ratio;
    QLabel::setPixmap(QPixmap::fromImage(std::move(image)));
}

void Picture::showEvent(QShowEvent *event)
{
    decode();
    QLabel::showEvent(event);
}

void Picture::paintEvent(QPaintEvent *event)
{
    // Shown before (decoded then) or painted while hidden (a picture of the window taken
    // without showing it); either way, or after a move to a screen of another density, the
    // pixels are right before they are drawn.
    decode();
    QLabel::paintEvent(event);
    // Once on view, the window's other pictures follow while the program is idle.
    if (!m_restScheduled && isVisible()) {
        m_restScheduled = true;
        decodeRestWhenIdle(window());
    }
}

void decodeRestWhenIdle(QWidget *window)
{
    if (window->findChild<QObject *>(IdleDecoder::name(), Qt::FindDirectChildrenOnly))
        return;
    const QList<Picture *> pictures = window->findChildren<Picture *>();
    if (std::any_of(pictures.begin(), pictures.end(), [](const Picture *p) { return !p->isDecoded(); }))
        new IdleDecoder(window);
}
