#include "catalogue.h"

#include "Unit3.h"
#include "Unit5.h"
#include "Unit7.h"
#include "Unit9.h"
#include "guard.h"
#include "strtoint.h"
#include "widgets.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>

namespace {

// Measuring a text loads its font: a screen's labels are measured when the screen is first
// shown (its show event comes before its first paint), so that start-up does not load the
// fonts of screens nobody has opened yet.
class LabelSizer : public QObject
{
public:
    explicit LabelSizer(QWidget *screen) : QObject(screen), m_screen(screen) { screen->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_screen && event->type() == QEvent::Show) {
            m_screen->removeEventFilter(this);
            guarded([this] {
                const QList<QLabel *> labels = m_screen->findChildren<QLabel *>();
                for (QLabel *label : labels) {
                    if (!label->text().isEmpty())
                        sizeToText(label);
                }
            });
            deleteLater();
        }
        return false;
    }

private:
    QWidget *m_screen;
};

} // namespace

void sizeLabelsToText(QWidget *screen)
{
    new LabelSizer(screen);
}

qint32 optionPrice(const QAbstractButton *option)
{
    return option->isChecked() ? StrToInt(option->text()) : 0;
}

QStringList checkedPrices(Category category)
{
    const DetailScreen *screen = nullptr;
    switch (category) {
    case Category::Hairstyles:
        screen = Form3;
        break;
    case Category::Manicure:
        screen = Form5;
        break;
    case Category::Massage:
        screen = Form7;
        break;
    case Category::Cosmetology:
        screen = Form9;
        break;
    }
    return screen->checkedPrices();
}
