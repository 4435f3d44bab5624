#include "pictures.h"

#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QThreadPool>

#include <memory>
#include <vector>

namespace {

struct PendingPicture
{
    QPointer<QLabel> label;
    QString picture;
    QSize size;
    QImage image;
};

// Two decoders keep pace with the building of the screens; more only add start-up work
// and memory.
QThreadPool &decoders()
{
    static QThreadPool pool;
    pool.setMaxThreadCount(2);
    return pool;
}

std::vector<std::shared_ptr<PendingPicture>> &pending()
{
    static std::vector<std::shared_ptr<PendingPicture>> list;
    return list;
}

} // namespace

void loadPictureLater(QLabel *label, const QString &picture, const QSize &size)
{
    auto job = std::make_shared<PendingPicture>();
    job->label = label;
    job->picture = picture;
    job->size = size;
    pending().push_back(job);
    decoders().start([job] {
        QImageReader reader(job->picture);
        if (job->size.isValid())
            reader.setScaledSize(job->size);
        job->image = reader.read();
    });
}

void placeLoadedPictures()
{
    if (pending().empty())
        return;
    decoders().waitForDone();
    for (const std::shared_ptr<PendingPicture> &job : pending()) {
        if (job->label)
            job->label->setPixmap(QPixmap::fromImage(std::move(job->image)));
    }
    pending().clear();
}
