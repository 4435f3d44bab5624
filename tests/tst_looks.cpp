// What a person sees across the screens: labels that show their whole text, and one
// button-face colour wherever a surface is designed in it.
#include "testutil.h"

#include "Unit10.h"
#include "Unit11.h"
#include "Unit12.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"
#include "widgets.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The catalogue's screens, whose text labels take the size of their text.
QList<Form *> catalogueScreens()
{
    return {Form2, Form3, Form4, Form5, Form6, Form7, Form8, Form9};
}

// Where the label's text leaves ink outside the label: the label's text drawn by a label
// like it with room all round, its text placed as in the original. Empty when all ink
// falls inside.
QString inkOutside(const QLabel *label)
{
    const int room = 24;
    QLabel probe;
    probe.setFont(label->font());
    probe.setTextFormat(label->textFormat());
    probe.setAlignment(label->alignment());
    probe.setWordWrap(label->wordWrap());
    probe.setIndent(label->indent());
    probe.setMargin(label->margin());
    probe.setText(label->text());
    QPalette palette = probe.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    probe.setPalette(palette);
    probe.setAutoFillBackground(true);
    const QMargins own = label->contentsMargins();
    probe.setContentsMargins(own + QMargins(room, room, room, room));
    probe.resize(label->size() + QSize(2 * room, 2 * room));
    const QImage image = probe.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside(room, room, label->width(), label->height());
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!inside.contains(x, y) && image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x - room, y - room, 1, 1);
        }
    }
    if (ink.isNull())
        return QString();
    return QStringLiteral("ink at %1..%2, %3..%4 outside %5×%6")
        .arg(ink.left())
        .arg(ink.right())
        .arg(ink.top())
        .arg(ink.bottom())
        .arg(label->width())
        .arg(label->height());
}

// A pixel of a widget as it shows on screen.
QColor shownAt(QWidget *widget, const QPoint &at)
{
    return widget->grab().toImage().pixelColor(at);
}

} // namespace

class TestLooks : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void labelsShowTheirWholeText();
    void italicNamesShown_data();
    void italicNamesShown();
    void oneButtonFace();

private:
    std::unique_ptr<KioskRun> m_kiosk;
};

void TestLooks::init()
{
    m_kiosk = std::make_unique<KioskRun>();
}

void TestLooks::cleanup()
{
    m_kiosk.reset();
}

void TestLooks::labelsShowTheirWholeText()
{
    QStringList cut;
    int checked = 0;
    for (Form *screen : catalogueScreens()) {
        // As a person sees them: a screen's labels take their size when it is first shown.
        showScreen(screen);
        for (const QLabel *label : screen->findChildren<QLabel *>()) {
            if (label->text().isEmpty())
                continue;
            ++checked;
            const QString outside = inkOutside(label);
            if (!outside.isEmpty())
                cut << QStringLiteral("%1.%2 \"%3\": %4")
                           .arg(screen->objectName(), label->objectName(), label->text(), outside);
        }
    }
    QVERIFY(checked > 80);
    for (const QString &label : cut)
        qInfo("%s", qPrintable(label));
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 labels cut").arg(cut.size())));
}

void TestLooks::italicNamesShown_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("Form5 lbl11") << 5 << "ts2"
                                 << "lbl11"
                                 << "Детский";
    QTest::newRow("Form7 lbl5") << 7 << "ts2"
                                << "lbl5"
                                << "Детский массаж";
}

void TestLooks::italicNamesShown()
{
    QFETCH(int, screen);
    QFETCH(QString, page);
    QFETCH(QString, label);
    QFETCH(QString, text);
    Form *detail = screen == 5 ? static_cast<Form *>(Form5) : static_cast<Form *>(Form7);
    auto *pages = control<QTabWidget>(detail, "pgc1");
    auto *tab = control<QWidget>(detail, page.toLatin1().constData());
    auto *name = control<QLabel>(detail, label.toLatin1().constData());
    QVERIFY(pages && tab && name);
    QCOMPARE(name->text(), text);
    QVERIFY(name->font().italic());
    showScreen(detail);
    pages->setCurrentWidget(tab);
    QVERIFY(QTest::qWaitForWindowExposed(detail));
    // For a person to look at: the name on its page, and the name alone enlarged.
    QVERIFY(!saveScreenshot(detail, QStringLiteral("looks-form%1-%2").arg(screen).arg(page)).isEmpty());
    const QImage alone = name->grab().toImage();
    QVERIFY(alone.scaled(alone.size() * 4)
                .save(QStringLiteral(KIOSK_SCREENSHOT_DIR "/looks-form%1-%2.png").arg(screen).arg(label)));
    QCOMPARE(inkOutside(name), QString());
    // Still sized to its text: as tall as its lines, as wide as its ink.
    QCOMPARE(name->height(), name->sizeHint().height());
    QVERIFY(name->width() >= name->sizeHint().width());
    QVERIFY(name->width() <= name->sizeHint().width() + name->fontMetrics().averageCharWidth());
}

void TestLooks::oneButtonFace()
{
    // The face the toolkit paints a screen's own push buttons with ("Считать" on the bill):
    // clBtnFace is the colour of the buttons beside it, and the same on every screen.
    const QColor face = control<QPushButton>(Form10, "btn2")->palette().color(QPalette::Active, QPalette::Button);
    QCOMPARE(clBtnFace(), face);
    for (const char *screen : {"Form2", "Form4", "Form6", "Form8"})
        QCOMPARE(control<QPushButton>(screenNamed(QLatin1String(screen)), "btn1")
                     ->palette()
                     .color(QPalette::Active, QPalette::Button),
                 face);
    QStringList other;
    const auto expect = [&](const QString &where, const QColor &shown) {
        if (shown != face)
            other << QStringLiteral("%1 shows %2").arg(where, shown.name());
    };

    // The bill's amount fields, away from their text.
    showScreen(Form10);
    QVERIFY(QTest::qWaitForWindowExposed(Form10));
    for (const char *name : {"edt1", "edt2", "edt3", "edt4", "edt5"}) {
        auto *field = control<QLineEdit>(Form10, name);
        QVERIFY(field);
        expect(QStringLiteral("Form10.%1").arg(QLatin1String(name)), shownAt(field, {field->width() - 5, 5}));
    }
    // The receipt screen's client area, below its picture.
    showScreen(Form12);
    QVERIFY(QTest::qWaitForWindowExposed(Form12));
    expect(QStringLiteral("Form12"), shownAt(Form12, {Form12->width() - 20, Form12->height() - 1}));
    // The detail screens and their tab pages.
    for (Form *detail : QList<Form *>{Form3, Form5, Form7, Form9}) {
        showScreen(detail);
        QVERIFY(QTest::qWaitForWindowExposed(detail));
        auto *pages = control<QTabWidget>(detail, "pgc1");
        QVERIFY(pages);
        // The screen itself, where its page control leaves some of it uncovered.
        const QPoint corner(detail->width() - 1, detail->height() - 1);
        if (!pages->geometry().contains(corner))
            expect(detail->objectName(), shownAt(detail, corner));
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            QWidget *page = pages->widget(i);
            expect(QStringLiteral("%1.%2").arg(detail->objectName(), page->objectName()),
                   shownAt(page, {page->width() - 3, page->height() - 3}));
        }
    }
    // The price list grid's indicator column, beside a row that is not the current one.
    showScreen(Form11);
    QVERIFY(QTest::qWaitForWindowExposed(Form11));
    auto *indicator = control<QHeaderView>(Form11, "indicator");
    QVERIFY(indicator);
    QVERIFY(indicator->count() > 1);
    const int row = indicator->sectionViewportPosition(1) + indicator->sectionSize(1) / 2;
    expect(QStringLiteral("Form11 indicator"), shownAt(indicator->viewport(), {3, row}));

    QVERIFY2(other.isEmpty(),
             qPrintable(other.join(QStringLiteral("; ")) + QStringLiteral(" (button face %1)").arg(face.name())));
}

KIOSK_TEST_MAIN(TestLooks)
#include "tst_looks.moc"
