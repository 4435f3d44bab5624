// What a screen reader reads: every control a person can use or read has a name, in Russian
// as the screens show it, asked through the toolkit's accessibility interfaces.
#include "testutil.h"

#include "Unit3.h"
#include "pictures.h"
#include "screens.h"
#include "widgets.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

QString nameOf(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QString descriptionOf(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Description) : QString();
}

bool isInteractive(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
           qobject_cast<const QTabBar *>(w) || qobject_cast<const ClickableImage *>(w);
}

// The tab pages of a screen, so that each page's controls can be looked at while on view.
QList<QWidget *> pagesOf(Form *screen)
{
    QList<QWidget *> pages;
    for (QTabWidget *tabs : screen->findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->widget(i);
    }
    return pages;
}

void showPage(QWidget *page)
{
    for (QWidget *w = page->parentWidget(); w; w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            tabs->setCurrentWidget(page);
            return;
        }
    }
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyVisibleControlHasAName();
    void namesAsTheScreensShowThem_data();
    void namesAsTheScreensShowThem();
    void everyServiceReadsAsItsNameAndPrice();
    void nothingVisibleIsAdded();

private:
    std::unique_ptr<KioskRun> m_kiosk;
};

void TestAccessibility::init()
{
    m_kiosk = std::make_unique<KioskRun>();
}

void TestAccessibility::cleanup()
{
    m_kiosk.reset();
}

void TestAccessibility::everyVisibleControlHasAName()
{
    QStringList nameless;
    int looked = 0;
    for (Form *screen : Form::screens()) {
        showScreen(screen);
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QList<QWidget *> pages = pagesOf(screen);
        if (pages.isEmpty())
            pages << screen;
        for (QWidget *page : pages) {
            showPage(page);
            for (QWidget *w : screen->findChildren<QWidget *>()) {
                if (!w->isVisible() || !(isInteractive(w) || qobject_cast<Picture *>(w)))
                    continue;
                ++looked;
                const QString where = screen->objectName() + QLatin1Char('.') + w->objectName() + QLatin1String(" (") +
                                      QLatin1String(w->metaObject()->className()) + QLatin1Char(')');
                if (nameOf(w).trimmed().isEmpty() && !nameless.contains(where))
                    nameless << where;
                // The tabs of a page control read as their captions.
                if (auto *bar = qobject_cast<QTabBar *>(w)) {
                    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(bar);
                    QVERIFY(iface);
                    // The tabs come first, then the bar's scroll buttons.
                    QVERIFY(iface->childCount() >= bar->count());
                    for (int i = 0; i < bar->count(); ++i)
                        QCOMPARE(iface->child(i)->text(QAccessible::Name), bar->tabText(i));
                }
            }
        }
        hideScreen(screen);
    }
    QVERIFY2(nameless.isEmpty(), qPrintable(QStringLiteral("controls without a name: ") + nameless.join(u", ")));
    QVERIFY2(looked > 100, qPrintable(QStringLiteral("only %1 controls looked at").arg(looked)));
}

void TestAccessibility::namesAsTheScreensShowThem_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("hairstyle option, two-line name") << "Form3"
                                                     << "rb9"
                                                     << "Укладка длинных волос, 1000 тг"
                                                     << "25 минут";
    QTest::newRow("its picture") << "Form3"
                                 << "img1"
                                 << "Укладка длинных волос"
                                 << "";
    QTest::newRow("manicure option, name with a line break") << "Form5"
                                                             << "rb5"
                                                             << "Каменный, 2100 тг"
                                                             << "25 минут";
    QTest::newRow("massage option") << "Form7"
                                    << "rb1"
                                    << "Шоколад, 2500 тг"
                                    << "1 час";
    QTest::newRow("cosmetology option, labels below the picture") << "Form9"
                                                                  << "rb4"
                                                                  << "Татуаж губ, 7000 тг"
                                                                  << "1 неделя";
    QTest::newRow("cosmetology picture") << "Form9"
                                         << "img4"
                                         << "Татуаж губ"
                                         << "";
    QTest::newRow("speed button") << "Form1"
                                  << "btn3"
                                  << "Прически"
                                  << "";
    QTest::newRow("music picture") << "Form1"
                                   << "Image2"
                                   << "Музыка"
                                   << "Остановить музыку";
    QTest::newRow("chooser option") << "Form2"
                                    << "rb1"
                                    << "Вечерние"
                                    << "";
    QTest::newRow("back button") << "Form3"
                                 << "btn1"
                                 << "<<"
                                 << "Назад";
    QTest::newRow("bill field") << "Form10"
                                << "edt1"
                                << "Прическа"
                                << "";
    QTest::newRow("bill total") << "Form10"
                                << "edt5"
                                << "Итого"
                                << "";
    QTest::newRow("bill print button") << "Form10"
                                       << "btn3"
                                       << "Печать"
                                       << "";
    QTest::newRow("receipt text") << "Form12"
                                  << "mmo1"
                                  << "Чек"
                                  << "";
    QTest::newRow("receipt back button") << "Form12"
                                         << "btn2"
                                         << "Меню"
                                         << "Вернуться в главное меню";
    QTest::newRow("price list grid") << "Form11"
                                     << "dbgrd1"
                                     << "Прайс-лист"
                                     << "Услуги салона и их цены";
}

void TestAccessibility::namesAsTheScreensShowThem()
{
    QFETCH(QString, screen);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QWidget *w = ::control<QWidget>(screenNamed(screen), qPrintable(control));
    QCOMPARE(nameOf(w), name);
    QCOMPARE(descriptionOf(w), description);
}

// Every price option of the four detail screens reads as "<its service>, <its caption> тг",
// each service of a tab page has a name of its own, and each picture on the page reads as
// exactly one of them.
void TestAccessibility::everyServiceReadsAsItsNameAndPrice()
{
    static const QRegularExpression pattern(QStringLiteral("^(\\S.*\\S), ([0-9]+) тг$"));
    int options = 0;
    for (const char *screenName : {"Form3", "Form5", "Form7", "Form9"}) {
        Form *screen = screenNamed(QLatin1String(screenName));
        QVERIFY(screen);
        for (QWidget *page : pagesOf(screen)) {
            QStringList services;
            for (QRadioButton *option : page->findChildren<QRadioButton *>()) {
                const QRegularExpressionMatch m = pattern.match(nameOf(option));
                QVERIFY2(m.hasMatch(),
                         qPrintable(QStringLiteral("%1.%2 reads \"%3\"")
                                        .arg(QLatin1String(screenName), option->objectName(), nameOf(option))));
                QCOMPARE(m.captured(2), option->text());
                QVERIFY2(!descriptionOf(option).isEmpty(), qPrintable(option->objectName()));
                services << m.captured(1);
                ++options;
            }
            QStringList pictured;
            for (Picture *picture : page->findChildren<Picture *>())
                pictured << nameOf(picture);
            std::sort(services.begin(), services.end());
            std::sort(pictured.begin(), pictured.end());
            QCOMPARE(pictured, services);
            QCOMPARE(QSet<QString>(services.begin(), services.end()).size(), services.size());
        }
    }
    QCOMPARE(options, 39);
}

// The names are for screen readers only: no tool tip, status tip or "What's this" text, which
// a person would see, comes with them.
void TestAccessibility::nothingVisibleIsAdded()
{
    for (Form *screen : Form::screens()) {
        QList<QWidget *> widgets = screen->findChildren<QWidget *>();
        widgets << screen;
        for (QWidget *w : widgets) {
            QVERIFY2(w->toolTip().isEmpty(), qPrintable(screen->objectName() + u'.' + w->objectName()));
            QVERIFY2(w->statusTip().isEmpty(), qPrintable(screen->objectName() + u'.' + w->objectName()));
            QVERIFY2(w->whatsThis().isEmpty(), qPrintable(screen->objectName() + u'.' + w->objectName()));
        }
    }
    showScreen(Form3);
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    QVERIFY(!QImage(saveScreenshot(Form3, QStringLiteral("accessibility_form3"))).isNull());
}

KIOSK_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
