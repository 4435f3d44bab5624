/*
 * Works out which labels and picture belong to each price option purely from their positions on
 * the tab page. Each page is handled by itself: its labels are split into texts and pictures, each
 * option takes the two texts nearest above it, and each picture then takes the name of the closest
 * service. The options must come first, as the pictures are matched against the services they
 * yield.
 */
#include "serviceaccess.h"

#include "pictures.h"

#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

// How far a label lies above and beside an option, for finding the option's own labels:
// straight above counts least, sideways twice as much. Labels below never belong to it.
int distanceAbove(const QWidget *label, const QWidget *option)
{
    const QPoint l = label->geometry().topLeft();
    const QPoint o = option->geometry().topLeft();
    if (l.y() >= o.y())
        return INT_MAX;
    // A label at (20, 40) and an option at (30, 100) give 60 + 2 * 10 = 80.
    return (o.y() - l.y()) + 2 * std::abs(o.x() - l.x());
}

// How far a point lies from a rectangle, along both axes; 0 inside it.
int distanceToRect(const QPoint &p, const QRect &r)
{
    // For x from 100 to 199, a point at x = 90 gives 10 and one at x = 205 gives 6.
    const int dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
    const int dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
    return dx + dy;
}

// Borrowed pointers to one service's widgets, which stay the property of their page.
struct Service {
    QRadioButton *option = nullptr;
    QLabel *name = nullptr;
    QLabel *duration = nullptr;
};

void nameServicesOfPage(QWidget *page)
{
    // Only direct children are taken: their positions share the page's coordinates and can be
    // compared.
    const QList<QRadioButton *> options = page->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    QList<QLabel *> texts;
    QList<Picture *> pictures;
    const QList<QLabel *> labels = page->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    for (QLabel *label : labels) {
        // Pictures are labels too, so they are sorted out before the text is looked at; labels
        // with blank text are left out.
        if (auto *picture = qobject_cast<Picture *>(label))
            pictures << picture;
        else if (!spokenText(label->text()).isEmpty())
            texts << label;
    }

    QList<Service> services;
    for (QRadioButton *option : options) {
        QList<QLabel *> nearest = texts;
        std::sort(nearest.begin(), nearest.end(), [option](const QLabel *a, const QLabel *b) {
            return distanceAbove(a, option) < distanceAbove(b, option);
        });
        // INT_MAX in second place means fewer than two labels lie above the option; it gets no
        // name and yields no service.
        if (nearest.size() < 2 || distanceAbove(nearest.at(1), option) == INT_MAX)
            continue;
        Service service;
        service.option = option;
        // Of the two labels nearest above, the upper one is the name.
        const bool firstIsUpper = nearest.at(0)->y() < nearest.at(1)->y();
        service.name = firstIsUpper ? nearest.at(0) : nearest.at(1);
        service.duration = firstIsUpper ? nearest.at(1) : nearest.at(0);
        services << service;

        const QString name = spokenText(service.name->text());
        option->setAccessibleName(QStringLiteral("%1, %2 тг").arg(name, spokenText(option->text())));
        option->setAccessibleDescription(spokenText(service.duration->text()));
    }

    for (Picture *picture : pictures) {
        const Service *closest = nullptr;
        int best = INT_MAX;
        for (const Service &service : services) {
            const int d = distanceToRect(service.name->geometry().topLeft(), picture->geometry());
            // On equal distances the service found first keeps the picture.
            if (d < best) {
                best = d;
                closest = &service;
            }
        }
        // Null when the page yielded no service; the picture then keeps the accessible name it
        // had.
        if (closest)
            picture->setAccessibleName(spokenText(closest->name->text()));
    }
}

} // namespace

QString spokenText(const QString &text)
{
    return text.simplified();
}

void nameServices(QWidget *detailScreen)
{
    const QList<QTabWidget *> pageControls = detailScreen->findChildren<QTabWidget *>();
    for (QTabWidget *pages : pageControls) {
        for (int i = 0; i < pages->count(); ++i)
            nameServicesOfPage(pages->widget(i));
    }
}
