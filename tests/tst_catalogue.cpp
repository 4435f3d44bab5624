// The service detail screens: the 39 services as built, the tab pages' looks, the radio
// rule of the price options, and the price holders carried to the bill by the back buttons.
#include "testutil.h"

#include "pictures.h"

#include "Unit1.h"
#include "Unit10.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"
#include "Unit8.h"
#include "Unit9.h"
#include "catalogue.h"
#include "widgets.h"

#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <memory>
#include <tuple>

namespace {

// How a text looks: font family, character height in pixels, bold, italic, colour.
struct Look {
    QString family;
    int px = 0;
    bool bold = false;
    bool italic = false;
    QColor colour;
};

// These are the dark shades at half intensity, apart from red and black: clGreen is (0, 128, 0),
// not the (0, 255, 0) of Qt::green.
const QColor clBlack(0, 0, 0), clMaroon(128, 0, 0), clGreen(0, 128, 0), clNavy(0, 0, 128), clPurple(128, 0, 128),
    clRed(255, 0, 0);
Look tnr(int px, bool bold, bool italic, const QColor &colour)
{
    return {QStringLiteral("Times New Roman"), px, bold, italic, colour};
}
// The look of the four detail screens themselves and of the back buttons that have no font of
// their own.
const Look screenFont{QStringLiteral("Tahoma"), 11, false, false, clBlack};

// Turns the expected look into the same kind of text that the tests get from lookOf() for a real
// widget. Comparing texts makes a failure show both looks in words.
QString describe(const Look &look)
{
    QFont font(look.family);
    font.setPixelSize(look.px);
    font.setBold(look.bold);
    font.setItalic(look.italic);
    return describeLook(font, look.colour);
}

// The chooser of a detail screen has the number just below it: Form3 is reached from Form2, Form9
// from Form8.
Form *chooserOf(int detail)
{
    return screenNo(detail - 1);
}

// The category's price holder (HairPrice, ManicurePrice, MassagePrice, CosmetologyPrice).
qint32 &holderOf(int detail)
{
    // Detail screens have the odd numbers 3, 5, 7 and 9, which give the categories 0, 1, 2 and 3.
    // The result is a reference, so tests can also overwrite a holder to find out whether a
    // handler writes it again.
    return priceHolder(static_cast<Category>((detail - 3) / 2));
}

// The bill screen's amount field of a category.
QLineEdit *fieldOf(int detail)
{
    // Screens 3, 5, 7 and 9 give edt1, edt2, edt3 and edt4.
    const QByteArray name = "edt" + QByteArray::number((detail - 1) / 2);
    return control<QLineEdit>(Form10, name.constData());
}

QTabWidget *pagesOf(int detail)
{
    return control<QTabWidget>(screenNo(detail), "pgc1");
}

QWidget *pageOf(int detail, const QString &page)
{
    return control<QWidget>(screenNo(detail), page.toLatin1().constData());
}

// Shows a detail screen and turns to the page by clicking its tab header, as a person does.
void openPage(int detail, const QString &page)
{
    // The screen is shown first so that its tab headers are laid out and can take a real click. A
    // failed QCOMPARE in here records the failure but leaves only this helper; the calling test
    // runs on.
    Form *screen = screenNo(detail);
    showScreen(screen);
    QTabWidget *pgc1 = pagesOf(detail);
    const int index = pgc1->indexOf(pageOf(detail, page));
    QTest::mouseClick(pgc1->tabBar(), Qt::LeftButton, {}, pgc1->tabBar()->tabRect(index).center());
    QCOMPARE(pgc1->currentIndex(), index);
}

RadioOption *optionOf(int detail, const char *name)
{
    return control<RadioOption>(screenNo(detail), name);
}

// A click on an option's caption (or, with onCircle, on its radio circle).
void clickOption(QAbstractButton *option, bool onCircle = false)
{
    // The circle lies at the left edge, so x = 7 hits it and x = 40 falls on the caption, which is
    // still inside the narrowest option, 81 pixels wide. Both clicks are at half height.
    const QPoint at = onCircle ? QPoint(7, option->height() / 2) : QPoint(40, option->height() / 2);
    QTest::mouseClick(option, Qt::LeftButton, {}, at);
}

QPushButton *backButtonOn(QWidget *page)
{
    const QList<QPushButton *> buttons = page->findChildren<QPushButton *>();
    // Anything other than exactly one button gives null, so a page with a second button fails its
    // test instead of having one picked by chance.
    return buttons.size() == 1 ? buttons.first() : nullptr;
}

// The keyboard's tab order among a page's controls, as the screen's focus chain runs.
QStringList tabOrderOn(QWidget *screen, QWidget *page)
{
    QStringList order;
    // The focus chain is a ring through all widgets of the window, so the walk begins at the
    // screen and ends on coming back to it. Direct children of the page that accept the Tab key
    // are noted; the other pages' controls are passed over.
    QWidget *w = screen;
    do {
        w = w->nextInFocusChain();
        if (w->parentWidget() == page && (w->focusPolicy() & Qt::TabFocus))
            order << w->objectName();
    } while (w != screen);
    return order;
}

} // namespace

// Lets a Look be a column of a data table, for addColumn<Look>() and QFETCH in tabPages().
Q_DECLARE_METATYPE(Look)

class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void priceOptions_data();
    void priceOptions();
    void tabPages_data();
    void tabPages();
    void detailScreens_data();
    void detailScreens();

    void radioRule_data();
    void radioRule();
    void threePagesKeepTheirChecks();
    void checkedOptionKeepsTheLaterPrice();
    void holdersStartWithTheScreens();

    void backButtons_data();
    void backButtons();
    void closingWritesNothing_data();
    void closingWritesNothing();

    void looksAsDesigned();

private:
    // Held by pointer so that a test can end the program and start it again halfway, as
    // holdersStartWithTheScreens() does.
    std::unique_ptr<KioskRun> m_kiosk;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestCatalogue::init()
{
    // The answerer must exist before the kiosk starts, because a box raised during start-up would
    // otherwise wait for a click that does not come. This runs before every data row, so no row
    // sees the checks or prices of another.
    m_answerer = std::make_unique<DialogAnswerer>();
    // Each test is a fresh run of the program, whose holders start at 0 with its screens.
    m_kiosk = std::make_unique<KioskRun>();
    verifyNoDialogs(*m_answerer);
}

void TestCatalogue::cleanup()
{
    // Boxes are checked while the answerer still holds its list. Then the kiosk goes first and the
    // answerer last, so a box raised while the program ends is still answered.
    verifyNoDialogs(*m_answerer);
    m_kiosk.reset();
    m_answerer.reset();
}

// The 39 rows are 12 hairstyles, 12 manicures, 6 massages and 9 cosmetology services. Control
// names follow no order of position or page, so each row states them in full.
void TestCatalogue::priceOptions_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("optionBounds");
    QTest::addColumn<QString>("nameLabel");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("namePos");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QString>("durationLabel");
    QTest::addColumn<QString>("duration");
    QTest::addColumn<QPoint>("durationPos");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QRect>("pictureBounds");
    QTest::addColumn<QString>("fit");
    QTest::addColumn<QSize>("imageSize");

    // The three ways a picture sits in its label: scaled to fill it, drawn at its own size from
    // the top left corner, or with the label made as large as the picture.
    const QString stretched = QStringLiteral("stretched"), natural = QStringLiteral("natural size"),
                  sized = QStringLiteral("sized to picture");
    // Writes one table row, with the screen, page, option and caption as its name. The last
    // parameter is left out by all but the first two services, whose two-line names are centred.
    auto row = [](int screen, const char *page, const char *option, const char *caption, QRect optionBounds,
                  const char *nameLabel, const char *name, QPoint namePos, const char *durationLabel,
                  const char *duration, QPoint durationPos, const char *picture, QRect pictureBounds,
                  const QString &fit, QSize imageSize, bool centred = false) {
        QTest::addRow("Form%d %s %s %s", screen, page, option, caption)
            << screen << page << option << caption << optionBounds << nameLabel << QString::fromUtf8(name) << namePos
            << centred << durationLabel << QString::fromUtf8(duration) << durationPos << picture << pictureBounds << fit
            << imageSize;
    };
    // The size of every price option except the one for 1600 on Form5 ts3, which is 81 by 25.
    const QSize std(113, 17);

    // Hairstyles.
    row(3, "ts1", "rb9", "1000", {{232, 192}, std}, "lbl1", "    Укладка\n длинных волос", {200, 72}, "lbl2",
        "25 минут", {232, 128}, "img1", {8, 24, 190, 211}, sized, {190, 211}, true);
    // The picture is 175 by 229 in a label of 177 by 209: its lowest 20 rows are cut off and 2
    // columns at the right stay empty.
    row(3, "ts1", "rb10", "800", {{608, 184}, std}, "lbl3", "Укладка \nкоротких волос", {568, 72}, "lbl4", "35 минут",
        {600, 128}, "img2", {368, 24, 177, 209}, natural, {175, 229}, true);
    row(3, "ts1", "rb11", "1200", {{208, 440}, std}, "lbl5", "Омбре", {208, 336}, "lbl6", "30 минут", {208, 368},
        "img3", {8, 264, 193, 247}, stretched, {162, 247});
    // Here the picture is wider than its label but lower, so the two directions are handled apart:
    // width 230 against 185, height 174 against 241.
    row(3, "ts1", "rb12", "900", {{600, 448}, std}, "lbl7", "Прямые волосы", {568, 352}, "lbl8", "20 минут", {568, 384},
        "img4", {368, 264, 185, 241}, stretched, {230, 174});
    row(3, "ts2", "rb5", "1400", {{240, 200}, std}, "lbl9", "4 Прядей", {240, 96}, "lbl10", "30 минут", {240, 120},
        "img5", {16, 40, 193, 225}, stretched, {156, 240});
    row(3, "ts2", "rb6", "2000", {{592, 192}, std}, "lbl11", "Африканский ", {584, 96}, "lbl12", "60 минут", {584, 120},
        "img7", {368, 40, 185, 225}, stretched, {189, 267});
    row(3, "ts2", "rb7", "1000", {{224, 464}, std}, "lbl13", "Сердце", {224, 336}, "lbl14", "20 минут", {224, 368},
        "img6", {16, 296, 193, 209}, stretched, {201, 199});
    row(3, "ts2", "rb8", "1500", {{592, 456}, std}, "lbl15", "Русалка", {592, 336}, "lbl16", "25 минут", {592, 368},
        "img8", {368, 296, 185, 209}, stretched, {245, 163});
    row(3, "ts3", "rb1", "1900", {{224, 208}, std}, "lbl17", "Рыбий хвост", {216, 112}, "lbl18", "30 минут", {224, 136},
        "img13", {16, 24, 194, 259}, sized, {194, 259});
    row(3, "ts3", "rb3", "2200", {{600, 200}, std}, "lbl19", "Мальвинки", {592, 104}, "lbl20", "35 минут", {592, 128},
        "img10", {384, 32, 183, 241}, stretched, {183, 275});
    row(3, "ts3", "rb2", "1800", {{232, 456}, std}, "lbl21", "Пучок", {240, 336}, "lbl22", "30 минут", {240, 368},
        "img11", {16, 304, 199, 193}, stretched, {199, 201});
    row(3, "ts3", "rb4", "2500", {{632, 456}, std}, "lbl23", "Стружка", {624, 344}, "lbl24", "30 минут", {632, 376},
        "img12", {384, 304, 185, 193}, stretched, {231, 173});

    // Manicure.
    row(5, "ts1", "rb9", "1900", {{272, 144}, std}, "lbl17", "Флаг", {288, 32}, "lbl18", "30 минут", {280, 80}, "img9",
        {16, 16, 233, 177}, natural, {231, 173});
    row(5, "ts1", "rb11", "1800", {{632, 144}, std}, "lbl21", "Балийский", {632, 24}, "lbl22", "30 минут", {640, 72},
        "img11", {408, 16, 193, 193}, natural, {200, 200});
    row(5, "ts1", "rb10", "2000", {{280, 384}, std}, "lbl19", "Горящие ", {288, 256}, "lbl20", "35 минут", {280, 320},
        "img10", {8, 240, 249, 209}, natural, {300, 220});
    // The same price as the option before it on this page; radioRule() uses this pair to show that
    // the choice goes by the option and not by the price.
    row(5, "ts1", "rb12", "2000", {{648, 376}, std}, "lbl23", "Японский", {648, 272}, "lbl24", "45 минут", {656, 320},
        "img12", {408, 256, 209, 177}, natural, {226, 177});
    // The trailing line break is part of the name and of the duration here. It gives both labels
    // an empty second line, which the height check in priceOptions() counts.
    row(5, "ts2", "rb5", "2100", {{280, 144}, std}, "lbl9", "Каменный \n", {264, 24}, "lbl10", "25 минут\n", {280, 72},
        "img5", {16, 16, 233, 177}, natural, {231, 173});
    row(5, "ts2", "rb6", "600", {{728, 136}, std}, "lbl11", "Детский", {728, 24}, "lbl12", "20 минут", {728, 72},
        "img6", {464, 16, 233, 177}, natural, {231, 173});
    row(5, "ts2", "rb7", "2000", {{272, 344}, std}, "lbl13", "Цветочный ", {264, 232}, "lbl14", "35 минут", {280, 280},
        "img7", {16, 224, 241, 177}, natural, {231, 173});
    row(5, "ts2", "rb8", "1700", {{712, 360}, std}, "lbl15", "Матовое", {704, 224}, "lbl16", "35 минут", {720, 280},
        "img8", {472, 216, 193, 209}, natural, {192, 209});
    row(5, "ts3", "rb1", "2000", {{264, 128}, std}, "lbl1", "Френч ", {280, 24}, "lbl2", "30 минут", {272, 72}, "img1",
        {16, 16, 225, 177}, natural, {223, 179});
    row(5, "ts3", "rb3", "1600", {656, 136, 81, 25}, "lbl5", "Французский", {624, 24}, "lbl6", "20 минут", {648, 72},
        "img3", {416, 16, 193, 185}, natural, {200, 298});
    row(5, "ts3", "rb2", "1800", {{352, 368}, std}, "lbl3", "Зебра", {352, 240}, "lbl4", "35 минут", {344, 304}, "img2",
        {8, 216, 321, 249}, natural, {320, 240});
    row(5, "ts3", "rb4", "2500", {{736, 368}, std}, "lbl7", "Гель Колор\n", {736, 248}, "lbl8", "60 минут", {752, 304},
        "img4", {472, 248, 241, 169}, natural, {240, 166});

    // Massage.
    row(7, "ts1", "rb5", "2400", {{280, 128}, std}, "lbl1", "КуАко", {280, 40}, "lbl2", "30 минут", {280, 72}, "img1",
        {16, 8, 249, 169}, natural, {245, 163});
    row(7, "ts1", "rb6", "2600", {{288, 344}, std}, "lbl3", "Наслаждение", {288, 256}, "lbl4", "25 минут", {288, 288},
        "img2", {16, 200, 249, 169}, natural, {247, 162});
    row(7, "ts2", "rb3", "1500", {{280, 128}, std}, "lbl5", "Детский массаж", {272, 48}, "lbl6", "15 минут", {280, 72},
        "img3", {16, 16, 233, 161}, natural, {245, 163});
    row(7, "ts2", "rb4", "1800", {{280, 328}, std}, "lbl7", "Солевой", {272, 240}, "lbl8", "20 минут", {280, 272},
        "img4", {16, 208, 233, 169}, natural, {245, 163});
    row(7, "ts3", "rb1", "2500", {{296, 152}, std}, "lbl9", "Шоколад ", {304, 72}, "lbl10", "1 час", {304, 96}, "img6",
        {16, 16, 249, 161}, natural, {249, 161});
    row(7, "ts3", "rb2", "2000", {{304, 336}, std}, "lbl11", "Каменный", {312, 256}, "lbl12", "45 минут", {312, 280},
        "img7", {16, 200, 257, 177}, natural, {275, 183});

    // Cosmetology.
    row(9, "ts1", "rb7", "700", {{32, 368}, std}, "lbl13", "Прокол ушей", {24, 280}, "lbl14", "5 минут", {24, 304},
        "img7", {8, 16, 209, 250}, stretched, {300, 225});
    row(9, "ts1", "rb8", "800", {{272, 376}, std}, "lbl15", "Прокол носа", {272, 280}, "lbl16", "10 минут", {272, 312},
        "img8", {232, 16, 225, 250}, stretched, {209, 191});
    row(9, "ts1", "rb9", "900", {{504, 376}, std}, "lbl17", "Крепси", {504, 280}, "lbl18", "10 минут", {504, 312},
        "img9", {464, 16, 217, 250}, stretched, {258, 155});
    row(9, "ts2", "rb5", "6000", {{40, 376}, std}, "lbl9", "Татуаж бровей", {32, 296}, "lbl10", "1 неделя", {32, 320},
        "img6", {8, 48, 217, 225}, stretched, {218, 183});
    row(9, "ts2", "rb4", "7000", {{280, 376}, std}, "lbl7", "Татуаж губ", {280, 296}, "lbl8", "1 неделя", {280, 320},
        "img4", {232, 48, 217, 225}, stretched, {150, 150});
    row(9, "ts2", "rb6", "5500", {{480, 384}, std}, "lbl11", "Татуаж глаз", {480, 296}, "lbl12", "1 неделя", {480, 328},
        "img5", {456, 48, 217, 225}, stretched, {209, 192});
    row(9, "ts3", "rb2", "2200", {{56, 360}, std}, "lbl1", "Пилинг", {56, 272}, "lbl2", "30 минут", {56, 296}, "img1",
        {24, 24, 217, 225}, stretched, {250, 180});
    row(9, "ts3", "rb1", "2000", {{296, 360}, std}, "lbl3", "Скраб лица", {288, 272}, "lbl4", "35 минут", {296, 296},
        "img2", {256, 24, 201, 225}, stretched, {160, 185});
    row(9, "ts3", "rb3", "6000", {{480, 360}, std}, "lbl5", "Мезотерапия", {480, 272}, "lbl6", "15 минут", {488, 296},
        "img3", {472, 24, 201, 225}, stretched, {224, 179});
}

// Each service as built: its option, labels and picture where the screen shows them, and the
// price its option carries to the bill.
void TestCatalogue::priceOptions()
{
    QFETCH(int, screen);
    QFETCH(QString, page);
    QFETCH(QString, option);
    QFETCH(QString, caption);
    QFETCH(QRect, optionBounds);
    QFETCH(QString, nameLabel);
    QFETCH(QString, name);
    QFETCH(QPoint, namePos);
    QFETCH(bool, centred);
    QFETCH(QString, durationLabel);
    QFETCH(QString, duration);
    QFETCH(QPoint, durationPos);
    QFETCH(QString, picture);
    QFETCH(QRect, pictureBounds);
    QFETCH(QString, fit);
    QFETCH(QSize, imageSize);

    // The checks follow the life of a page: first everything as built, then the page is opened,
    // then its option is clicked. The order matters, as opening decodes the picture and clicking
    // changes the holder and the bill.
    Form *detail = screenNo(screen);
    QWidget *tab = pageOf(screen, page);
    QVERIFY(detail && tab);

    auto *rb = control<RadioOption>(detail, option.toLatin1().constData());
    QVERIFY(rb);
    QCOMPARE(rb->parentWidget(), tab);
    QCOMPARE(rb->text(), caption);
    QCOMPARE(rb->geometry(), optionBounds);
    QVERIFY(!rb->isChecked());

    const QList<std::tuple<QString, QString, QPoint>> labels{{nameLabel, name, namePos},
                                                             {durationLabel, duration, durationPos}};
    for (const auto &[labelName, text, pos] : labels) {
        auto *label = control<QLabel>(detail, labelName.toLatin1().constData());
        QVERIFY(label);
        QCOMPARE(label->parentWidget(), tab);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->pos(), pos);
        // Sized to its text: one line per line break, a trailing break giving an empty last
        // line; as wide as the text, with room for the ink of italic letters at either end.
        QCOMPARE(label->height(), label->sizeHint().height());
        // The width may exceed the size hint by up to one average character, which is the room for
        // slanted ink. More than that would mean the label was not sized to its text.
        QVERIFY2(label->width() >= label->sizeHint().width() &&
                     label->width() <= label->sizeHint().width() + label->fontMetrics().averageCharWidth(),
                 qPrintable(QStringLiteral("%1 is %2 px wide for a text of %3 px")
                                .arg(labelName)
                                .arg(label->width())
                                .arg(label->sizeHint().width())));
        // "Омбре" counts as 1 line, "Каменный \n" as 2. The height must then be at least that many
        // font heights and less than one more, which leaves no other number of lines.
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        const QFontMetrics fm(label->font());
        QVERIFY2(
            label->height() >= lines * fm.height() && label->height() < (lines + 1) * fm.height(),
            qPrintable(QStringLiteral("%1 is %2 px tall for %3 lines").arg(labelName).arg(label->height()).arg(lines)));
        // The centred flag speaks of the name alone; a duration label must not be centred even
        // where its name is.
        const bool isName = labelName == nameLabel;
        QCOMPARE(bool(label->alignment() & Qt::AlignHCenter), isName && centred);
    }

    auto *img = control<Picture>(detail, picture.toLatin1().constData());
    QVERIFY(img);
    QCOMPARE(img->parentWidget(), tab);
    QCOMPARE(img->geometry(), pictureBounds);
    // Screen 3 with img1 gives ":/pictures/form3_img1.jpg". A renamed picture control therefore
    // needs its resource renamed too.
    const QString resource = QStringLiteral(":/pictures/form%1_%2.jpg").arg(screen).arg(picture);
    QCOMPARE(img->resource(), resource);
    // A stretched picture larger than its label is stored at the label's size: the kiosk never
    // shows more of it.
    const bool stretched = fit == QStringLiteral("stretched");
    QCOMPARE(img->isStretched(), stretched);
    // The limit works on width and height apart: a picture of 230 by 174 for a label of 185 by 241
    // is stored as 185 by 174. Pictures that are not stretched keep their full size, even where
    // the label cuts them.
    QCOMPARE(QImageReader(resource).size(), stretched ? imageSize.boundedTo(pictureBounds.size()) : imageSize);
    QVERIFY2(!img->hasScaledContents(), "a stretched picture is scaled once, not at every paint");
    // Kept compressed until its page is first on view, and complete as the page shows.
    QVERIFY(!img->isDecoded());
    QVERIFY(img->pixmap().isNull());
    openPage(screen, page);
    QVERIFY(img->isDecoded());
    // The expected picture is made here from the stored file and compared pixel by pixel. Both
    // sides are brought to RGB32 first, so that a different pixel format with equal colours does
    // not count as a difference.
    const QImage original(resource);
    const QImage shown = img->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    if (stretched) {
        QCOMPARE(shown.size(), pictureBounds.size());
        // The same single smooth scaling, without regard to proportions, has to give the same
        // pixels. Scaling in two steps or with the fast method would not match.
        QCOMPARE(shown, original.scaled(pictureBounds.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32));
    } else {
        QCOMPARE(shown, original.convertToFormat(QImage::Format_RGB32));
        // From the top left corner, whatever does not fit is lost at the right and at the bottom.
        QCOMPARE(img->alignment(), Qt::AlignLeft | Qt::AlignTop);
        if (fit == QStringLiteral("sized to picture"))
            QCOMPARE(img->size(), imageSize);
    }

    // Picking the service: the holder takes the caption's price, and the page's back button
    // writes it into the bill.
    clickOption(rb);
    QVERIFY(rb->isChecked());
    // The caption is the source of the expected price: option "1000" must leave 1000 in the
    // holder, and the bill field then reads "1000" again.
    QCOMPARE(holderOf(screen), caption.toInt());
    QTest::mouseClick(backButtonOn(tab), Qt::LeftButton);
    QCOMPARE(fieldOf(screen)->text(), caption);
    QVERIFY(!detail->isVisible());

    // The option's click handler, found by its name, does what the click did.
    QObject *handler = detail->findChild<QObject *>(option + QStringLiteral("Click"), Qt::FindDirectChildrenOnly);
    // For option rb9 this is a direct child of the screen named "rb9Click". Renaming an option
    // without its handler breaks this lookup.
    QVERIFY2(handler, qPrintable(option + QStringLiteral(" has no handler ") + option + QStringLiteral("Click")));
    // Set back to 0 because the click above has already stored the price; without this the next
    // check would pass even if the handler did nothing. The screen is hidden by now, so the
    // handler must work without being on view.
    holderOf(screen) = 0;
    QVERIFY(QMetaObject::invokeMethod(handler, "run"));
    QCOMPARE(holderOf(screen), caption.toInt());
}

// The number of a back button does not follow its page: on Form5 the page ts1 has btn3 and ts3 has
// btn1. The table names them so that a mix-up is noticed.
void TestCatalogue::tabPages_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Look>("labels");
    QTest::addColumn<Look>("options");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QPoint>("backPos");
    QTest::addColumn<Look>("backLook");
    QTest::addColumn<QStringList>("tabOrder");

    const Look red = tnr(24, true, true, clRed);
    // The one page whose back button comes last in the tab order and whose options are upright
    // while its labels are italic. On all the other pages the button comes first and the options
    // look like the labels.
    QTest::newRow("Form3 ts1") << 3 << "ts1"
                               << "Вечерние" << red << tnr(24, true, false, clBlack) << "btn1" << QPoint(600, 504)
                               << tnr(21, false, true, clRed) << QStringList{"rb9", "rb10", "rb11", "rb12", "btn1"};
    QTest::newRow("Form3 ts2") << 3 << "ts2"
                               << "Косички" << red << red << "btn2" << QPoint(624, 504) << screenFont
                               << QStringList{"btn2", "rb5", "rb6", "rb7", "rb8"};
    QTest::newRow("Form3 ts3") << 3 << "ts3"
                               << "Греческие" << red << red << "btn3" << QPoint(648, 496) << screenFont
                               << QStringList{"btn3", "rb1", "rb2", "rb3", "rb4"};
    const Look navy = tnr(24, true, true, clNavy), maroon = tnr(24, true, true, clMaroon),
               purple = tnr(24, true, true, clPurple);
    QTest::newRow("Form5 ts1") << 5 << "ts1"
                               << "Бразильский" << navy << navy << "btn3" << QPoint(768, 440) << screenFont
                               << QStringList{"btn3", "rb9", "rb10", "rb11", "rb12"};
    QTest::newRow("Form5 ts2") << 5 << "ts2"
                               << "Европейский" << maroon << maroon << "btn2" << QPoint(768, 432) << screenFont
                               << QStringList{"btn2", "rb5", "rb6", "rb7", "rb8"};
    QTest::newRow("Form5 ts3") << 5 << "ts3"
                               << "французский" << purple << purple << "btn1" << QPoint(768, 432) << screenFont
                               << QStringList{"btn1", "rb1", "rb2", "rb3", "rb4"};
    const Look green = tnr(24, true, true, clGreen);
    QTest::newRow("Form7 ts1") << 7 << "ts1"
                               << "Китайский" << red << red << "btn1" << QPoint(400, 352) << screenFont
                               << QStringList{"btn1", "rb5", "rb6"};
    QTest::newRow("Form7 ts2") << 7 << "ts2"
                               << "Обычный" << red << red << "btn3" << QPoint(392, 352) << screenFont
                               << QStringList{"btn3", "rb3", "rb4"};
    QTest::newRow("Form7 ts3") << 7 << "ts3"
                               << "Лечебный" << green << green << "btn2" << QPoint(400, 352) << screenFont
                               << QStringList{"btn2", "rb1", "rb2"};
    // Cosmetology is bold without italics.
    const Look navyB = tnr(24, true, false, clNavy), purpleB = tnr(24, true, false, clPurple),
               greenB = tnr(24, true, false, clGreen);
    QTest::newRow("Form9 ts1") << 9 << "ts1"
                               << "Прокалывание ушей" << navyB << navyB << "btn1" << QPoint(600, 432) << screenFont
                               << QStringList{"btn1", "rb7", "rb8", "rb9"};
    QTest::newRow("Form9 ts2") << 9 << "ts2"
                               << "Татуаж" << purpleB << purpleB << "btn3" << QPoint(600, 416) << screenFont
                               << QStringList{"btn3", "rb4", "rb5", "rb6"};
    // This back button has the page's own green font; the other pages' buttons keep the screen
    // font, apart from the red one on Form3 ts1.
    QTest::newRow("Form9 ts3") << 9 << "ts3"
                               << "Очистка лица" << greenB << greenB << "btn2" << QPoint(600, 400) << greenB
                               << QStringList{"btn2", "rb1", "rb2", "rb3"};
}

// Each tab page: its header, the looks of its texts, its back button and its tab order.
void TestCatalogue::tabPages()
{
    QFETCH(int, screen);
    QFETCH(QString, page);
    QFETCH(QString, title);
    QFETCH(Look, labels);
    QFETCH(Look, options);
    QFETCH(QString, back);
    QFETCH(QPoint, backPos);
    QFETCH(Look, backLook);
    QFETCH(QStringList, tabOrder);

    Form *detail = screenNo(screen);
    QWidget *tab = pageOf(screen, page);
    QTabWidget *pgc1 = pagesOf(screen);
    QVERIFY(tab && pgc1);
    QCOMPARE(pgc1->tabText(pgc1->indexOf(tab)), title);
    // The digit in the page's name gives its place: ts2 must be at index 1.
    QCOMPARE(pgc1->indexOf(tab), page.right(1).toInt() - 1);
    // The page has to fill its own background, in the colour of its screen, or the tab widget's
    // style would show through behind the labels.
    QVERIFY(tab->autoFillBackground());
    QCOMPARE(tab->palette().color(QPalette::Window), detail->palette().color(QPalette::Window));

    int labelCount = 0, optionCount = 0;
    for (QLabel *label : tab->findChildren<QLabel *>()) {
        // The search for labels also returns the pictures, which are labels without a text. They
        // have no look to compare and must not enter the count.
        if (label->text().isEmpty())
            continue;
        ++labelCount;
        QCOMPARE(lookOf(label, QPalette::WindowText), describe(labels));
    }
    for (RadioOption *rb : tab->findChildren<RadioOption *>()) {
        ++optionCount;
        QCOMPARE(lookOf(rb, QPalette::WindowText), describe(options));
    }
    // Each option has a name and a duration, so a page with 4 options needs 8 labels with text. A
    // label that lost its text is skipped above and is noticed here.
    QCOMPARE(labelCount, 2 * optionCount);

    QPushButton *button = backButtonOn(tab);
    QVERIFY(button);
    QCOMPARE(button->objectName(), back);
    QCOMPARE(button->text(), QStringLiteral("<<"));
    QCOMPARE(button->geometry(), QRect(backPos, QSize(75, 25)));
    QCOMPARE(lookOf(button, QPalette::ButtonText), describe(backLook));

    // Starts from the whole screen's focus chain, so a control that was moved to another page or
    // cannot be reached with Tab is missing from the list.
    QCOMPARE(tabOrderOn(detail, tab), tabOrder);
}

void TestCatalogue::detailScreens_data()
{
    // The start page is the one already selected before anything is shown, and it is not the first
    // page everywhere: manicure begins on ts2, cosmetology on ts3. The last column is true for
    // hairstyles alone.
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("pgc1Bounds");
    QTest::addColumn<QString>("startPage");
    QTest::addColumn<bool>("focusOnPages");

    QTest::newRow("hairstyles") << 3 << "Виды прически" << QSize(773, 608) << QRect(0, 0, 753, 569) << "ts1" << true;
    QTest::newRow("manicure") << 5 << "Виды маникюра" << QSize(906, 552) << QRect(0, 0, 889, 513) << "ts2" << false;
    QTest::newRow("massage") << 7 << "Виды массажа" << QSize(521, 456) << QRect(0, 0, 505, 417) << "ts1" << false;
    QTest::newRow("cosmetology") << 9 << "Косметология" << QSize(721, 530) << QRect(0, 0, 697, 489) << "ts3" << false;
}

void TestCatalogue::detailScreens()
{
    QFETCH(int, screen);
    QFETCH(QString, caption);
    QFETCH(QSize, outer);
    QFETCH(QRect, pgc1Bounds);
    QFETCH(QString, startPage);
    QFETCH(bool, focusOnPages);

    Form *detail = screenNo(screen);
    QVERIFY(detail);
    // All detail screens exist from start-up but stay hidden until asked for.
    QVERIFY(!detail->isVisible());
    QCOMPARE(detail->windowTitle(), caption);
    QCOMPARE(detail->outerSize(), outer);
    QCOMPARE(describeLook(detail->font(), detail->palette().color(QPalette::WindowText)), describe(screenFont));
    QTabWidget *pgc1 = pagesOf(screen);
    QVERIFY(pgc1);
    QCOMPARE(pgc1->parentWidget(), detail);
    QCOMPARE(pgc1->geometry(), pgc1Bounds);
    QCOMPARE(pgc1->count(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(pgc1->widget(i)->objectName(), QStringLiteral("ts%1").arg(i + 1));
    // Read before the screen is shown, so it is the page the screen was built with and not the
    // result of a click.
    QCOMPARE(pgc1->currentWidget()->objectName(), startPage);

    showScreen(detail);
    // The window system activates a window some time after it is shown, so this waits; keyboard
    // focus depends on it.
    QTRY_VERIFY(detail->isActiveWindow());
    if (focusOnPages) {
        // A tab widget passes its focus on to its tab bar, and hasFocus() follows that link. The
        // key below goes to the widget that really has the focus, since the tab widget itself
        // would not handle it in the same way.
        QTRY_VERIFY(pgc1->hasFocus());
        // With the focus on the page control the arrow keys turn the pages.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(pgc1->currentIndex(), pgc1->indexOf(pageOf(screen, startPage)) + 1);
    }
}

void TestCatalogue::radioRule_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    QTest::newRow("hairstyles ts2") << 3 << "ts2"
                                    << "rb5"
                                    << "rb6";
    // Both options cost 2000, so the holder's value alone could not tell whether the second
    // handler ran. The test sets the holder to -1 in between for that reason.
    QTest::newRow("manicure ts1, two options of the same price") << 5 << "ts1"
                                                                 << "rb10"
                                                                 << "rb12";
    QTest::newRow("massage ts3") << 7 << "ts3"
                                 << "rb1"
                                 << "rb2";
    QTest::newRow("cosmetology ts2") << 9 << "ts2"
                                     << "rb4"
                                     << "rb5";
}

// A handler runs only when a click turns its option on; turning another option of the page
// on turns it off without running its handler.
void TestCatalogue::radioRule()
{
    QFETCH(int, screen);
    QFETCH(QString, page);
    QFETCH(QString, first);
    QFETCH(QString, second);

    openPage(screen, page);
    QWidget *tab = pageOf(screen, page);
    QMap<QString, QSignalSpy *> runs;
    // One spy for every option on the page, not just for the two being clicked, so that a handler
    // run by a bystander is counted too.
    const QList<RadioOption *> siblings = tab->findChildren<RadioOption *>();
    for (RadioOption *rb : siblings)
        runs[rb->objectName()] = new QSignalSpy(rb, &RadioOption::turnedOn);
    // The spies are created with new; the guard deletes them on every way out, including the early
    // return of a failed check.
    auto cleanupSpies = qScopeGuard([&] { qDeleteAll(runs); });
    auto count = [&](const QString &name) { return runs.value(name)->count(); };
    auto *a = optionOf(screen, first.toLatin1().constData());
    auto *b = optionOf(screen, second.toLatin1().constData());
    // A reference, so writing to it below changes the program's own holder and reading it gives
    // the current price.
    qint32 &holder = holderOf(screen);

    clickOption(a, true); // on the circle
    QVERIFY(a->isChecked());
    QCOMPARE(count(first), 1);
    QCOMPARE(holder, a->text().toInt());
    for (RadioOption *rb : siblings)
        QCOMPARE(rb->isChecked(), rb == a);

    // Clicking the checked option again, on the caption or the circle, runs nothing.
    holder = -1;
    clickOption(a);
    clickOption(a, true);
    QTest::keyClick(a, Qt::Key_Space);
    QVERIFY(a->isChecked());
    QCOMPARE(count(first), 1);
    QCOMPARE(holder, -1);

    clickOption(b); // on the caption
    QVERIFY(b->isChecked());
    QVERIFY(!a->isChecked());
    QCOMPARE(count(second), 1);
    QCOMPARE(count(first), 1);
    QCOMPARE(holder, b->text().toInt());
    int total = 0;
    // Two runs in all, one for each option turned on. Turning the first option off when the second
    // came on must not have counted as a third.
    for (QSignalSpy *spy : runs)
        total += spy->count();
    QCOMPARE(total, 2);
}

// Each tab page is a group of its own: one option checked on each of the three pages, kept
// across page turns, hiding and reopening on another page; the holder keeps the last pick.
void TestCatalogue::threePagesKeepTheirChecks()
{
    // Takes the way a customer takes, from the main screen over the chooser Form2, because the
    // chooser also decides which page Form3 opens on.
    QTest::mouseClick(control<QAbstractButton>(Form1, "btn3"), Qt::LeftButton); // "Прически"
    clickOption(control<RadioOption>(Form2, "rb1"));
    QCOMPARE(pagesOf(3)->currentWidget(), pageOf(3, QStringLiteral("ts1")));
    clickOption(optionOf(3, "rb11"));
    openPage(3, QStringLiteral("ts3"));
    clickOption(optionOf(3, "rb4"));
    openPage(3, QStringLiteral("ts2"));
    clickOption(optionOf(3, "rb8"));
    // The picks were 1200 on ts1, 2500 on ts3 and 1500 on ts2. Three options are now checked, but
    // the category has one holder, and the last pick counts.
    QCOMPARE(holderOf(3), 1500);

    // In rising order of the number in the name, the order in which the helper below returns its
    // list.
    const QList<RadioOption *> expected{optionOf(3, "rb4"), optionOf(3, "rb8"), optionOf(3, "rb11")};
    auto checkedOptions = [] {
        QList<RadioOption *> list;
        for (RadioOption *rb : Form3->findChildren<RadioOption *>())
            if (rb->isChecked())
                list << rb;
        std::sort(list.begin(), list.end(), [](RadioOption *x, RadioOption *y) {
            // Compares the digits after "rb" as numbers. Sorted as text, rb11 would come before
            // rb4 and the lists would not match.
            return x->objectName().mid(2).toInt() < y->objectName().mid(2).toInt();
        });
        return list;
    };
    QCOMPARE(checkedOptions(), expected);
    openPage(3, QStringLiteral("ts1"));
    QCOMPARE(checkedOptions(), expected);

    // Back to the chooser and in again on another page: everything as it was left.
    QTest::mouseClick(control<QPushButton>(Form3, "btn1"), Qt::LeftButton);
    // The button pressed is on ts1, where the checked option costs 1200, yet the bill gets 1500:
    // back buttons write the holder and do not look at their page's options.
    QCOMPARE(control<QLineEdit>(Form10, "edt1")->text(), QStringLiteral("1500"));
    QVERIFY(!Form3->isVisible());
    clickOption(control<RadioOption>(Form2, "rb3"));
    QVERIFY(Form3->isVisible());
    // Option rb3 of the chooser opens the same screen on ts3. Choosing a page must not clear any
    // check or touch the holder.
    QCOMPARE(pagesOf(3)->currentWidget(), pageOf(3, QStringLiteral("ts3")));
    QCOMPARE(checkedOptions(), expected);
    QCOMPARE(holderOf(3), 1500);
}

// The hairstyle example: rb9 "1000" on ts1, then rb5 "1400" on ts2. Clicking rb9 again keeps
// 1400; only checking another ts1 option first and then rb9 brings back 1000.
void TestCatalogue::checkedOptionKeepsTheLaterPrice()
{
    openPage(3, QStringLiteral("ts1"));
    clickOption(optionOf(3, "rb9"));
    QCOMPARE(holderOf(3), 1000);
    openPage(3, QStringLiteral("ts2"));
    clickOption(optionOf(3, "rb5"));
    QCOMPARE(holderOf(3), 1400);
    QVERIFY(optionOf(3, "rb9")->isChecked());
    QVERIFY(optionOf(3, "rb5")->isChecked());

    openPage(3, QStringLiteral("ts1"));
    // rb9 is still checked, because ts2 is a separate group and did not turn it off. The click
    // changes nothing and the holder stays at 1400.
    clickOption(optionOf(3, "rb9"));
    QCOMPARE(holderOf(3), 1400);
    // This stores 800 and turns rb9 off, so that the next click turns rb9 on again and its handler
    // runs.
    clickOption(optionOf(3, "rb10"));
    QCOMPARE(holderOf(3), 800);
    clickOption(optionOf(3, "rb9"));
    QCOMPARE(holderOf(3), 1000);
    QTest::mouseClick(control<QPushButton>(Form3, "btn1"), Qt::LeftButton);
    QCOMPARE(control<QLineEdit>(Form10, "edt1")->text(), QStringLiteral("1000"));
}

// The holders live with the screens: the program's next start-up, in the same process,
// finds every one at 0, and a back button then writes "0".
void TestCatalogue::holdersStartWithTheScreens()
{
    // Every holder is first given a price above 0, or finding 0 after the restart would prove
    // nothing. Which option comes first does not matter: its parent tells which page to open.
    for (int detail : {3, 5, 7, 9}) {
        QList<RadioOption *> options = screenNo(detail)->findChildren<RadioOption *>();
        QVERIFY(!options.isEmpty());
        openPage(detail, options.first()->parentWidget()->objectName());
        clickOption(options.first());
        QVERIFY(holderOf(detail) > 0);
    }
    // The old program must be gone before the new one is built. Assigning directly would construct
    // the second while the first still exists. Pointers to screens and options from before this
    // line are no longer valid.
    m_kiosk.reset();
    m_kiosk = std::make_unique<KioskRun>();
    for (int detail : {3, 5, 7, 9})
        QCOMPARE(holderOf(detail), 0);
    // The field is given a text so that the "0" found later must have been written by the back
    // button.
    fieldOf(3)->setText(QStringLiteral("25"));
    openPage(3, QStringLiteral("ts2"));
    QTest::mouseClick(control<QPushButton>(Form3, "btn2"), Qt::LeftButton);
    QCOMPARE(fieldOf(3)->text(), QStringLiteral("0"));
}

// One row for each of the twelve tab pages. The option is any one of that page and serves to put a
// price other than 0 into the holder.
void TestCatalogue::backButtons_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("option");

    QTest::newRow("Form3 btn1 on ts1") << 3 << "ts1"
                                       << "btn1"
                                       << "rb12";
    QTest::newRow("Form3 btn2 on ts2") << 3 << "ts2"
                                       << "btn2"
                                       << "rb7";
    QTest::newRow("Form3 btn3 on ts3") << 3 << "ts3"
                                       << "btn3"
                                       << "rb2";
    QTest::newRow("Form5 btn3 on ts1") << 5 << "ts1"
                                       << "btn3"
                                       << "rb11";
    QTest::newRow("Form5 btn2 on ts2") << 5 << "ts2"
                                       << "btn2"
                                       << "rb6";
    QTest::newRow("Form5 btn1 on ts3") << 5 << "ts3"
                                       << "btn1"
                                       << "rb3";
    QTest::newRow("Form7 btn1 on ts1") << 7 << "ts1"
                                       << "btn1"
                                       << "rb6";
    QTest::newRow("Form7 btn3 on ts2") << 7 << "ts2"
                                       << "btn3"
                                       << "rb3";
    QTest::newRow("Form7 btn2 on ts3") << 7 << "ts3"
                                       << "btn2"
                                       << "rb2";
    QTest::newRow("Form9 btn1 on ts1") << 9 << "ts1"
                                       << "btn1"
                                       << "rb9";
    QTest::newRow("Form9 btn3 on ts2") << 9 << "ts2"
                                       << "btn3"
                                       << "rb4";
    QTest::newRow("Form9 btn2 on ts3") << 9 << "ts3"
                                       << "btn2"
                                       << "rb3";
}

// Every back button writes the holder as decimal text over whatever the bill field held,
// returns to the chooser, and writes again at every press.
void TestCatalogue::backButtons()
{
    QFETCH(int, screen);
    QFETCH(QString, page);
    QFETCH(QString, button);
    QFETCH(QString, option);

    Form *detail = screenNo(screen);
    Form *chooser = chooserOf(screen);
    QLineEdit *field = fieldOf(screen);
    auto *back = control<QPushButton>(detail, button.toLatin1().constData());
    QVERIFY(field && back);
    // Makes sure the table names the button that is really on this page, since openPage() turns to
    // the page by name and a button elsewhere would be hidden when clicked.
    QCOMPARE(back->parentWidget(), pageOf(screen, page));

    // Nothing picked yet: "0" replaces what the user typed.
    field->setText(QStringLiteral("typed 42"));
    openPage(screen, page);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("0"));
    QVERIFY(!detail->isVisible());
    QVERIFY(chooser->isVisible());
    // Being visible is not enough: the chooser must also become the active window, which the
    // window system reports with a delay.
    QTRY_VERIFY(chooser->isActiveWindow());

    openPage(screen, page);
    auto *rb = optionOf(screen, option.toLatin1().constData());
    clickOption(rb);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(field->text(), rb->text());

    // The holder is not used up: the next press writes it again.
    field->setText(QString());
    // Opened again without a new pick: the option is still checked and the holder still has its
    // price, so the empty field must be filled with the same text.
    openPage(screen, page);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(field->text(), rb->text());
    QCOMPARE(holderOf(screen), rb->text().toInt());
    // The back button fills in the category's amount and leaves the bill's total alone, so edt5
    // still reads "0".
    QCOMPARE(control<QLineEdit>(Form10, "edt5")->text(), QStringLiteral("0"));
}

void TestCatalogue::closingWritesNothing_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("option");

    QTest::newRow("hairstyles") << 3 << "ts2"
                                << "rb6";
    QTest::newRow("manicure") << 5 << "ts3"
                              << "rb4";
    QTest::newRow("massage") << 7 << "ts1"
                             << "rb5";
    QTest::newRow("cosmetology") << 9 << "ts3"
                                 << "rb3";
}

// The window close control hides the detail screen and writes nothing into the bill.
void TestCatalogue::closingWritesNothing()
{
    QFETCH(int, screen);
    QFETCH(QString, page);
    QFETCH(QString, option);

    Form *detail = screenNo(screen);
    Form *chooser = chooserOf(screen);
    // The chooser is shown first because openPage() brings up the detail screen alone. Closing the
    // detail screen must then leave the chooser on view.
    showScreen(chooser);
    openPage(screen, page);
    auto *rb = optionOf(screen, option.toLatin1().constData());
    clickOption(rb);
    // 150 is no option's price, so if the field still has it after closing, nothing was written.
    fieldOf(screen)->setText(QStringLiteral("150"));

    detail->close();
    QVERIFY(!detail->isVisible());
    QVERIFY(chooser->isVisible());
    QCOMPARE(fieldOf(screen)->text(), QStringLiteral("150"));
    // Closing discards nothing either: the price stays in the holder and the option stays checked,
    // ready for a later press of a back button.
    QCOMPARE(holderOf(screen), rb->text().toInt());
    QVERIFY(rb->isChecked());
}

// Notes every picture that comes to be painted on view before it was decoded: a blank that
// would fill in later.
class BlankPaints : public QObject
{
public:
    // One entry per blank paint, such as "Form3/img1", so that a failure names the picture. A
    // picture painted blank twice is listed twice.
    QStringList seen;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Installed on the application, the filter receives the events of every object; the
            // cast gives null for all that are not pictures.
            auto *picture = qobject_cast<Picture *>(watched);
            if (picture && picture->isVisible() && !picture->isDecoded())
                seen << picture->window()->objectName() + QLatin1Char('/') + picture->objectName();
        }
        // Returning false lets the event go on to its widget, so watching does not change what is
        // painted.
        return false;
    }
};

// Pictures of all twelve tab pages at their first showing, for a person to compare with the
// design; each page's pictures are complete at its first paint.
void TestCatalogue::looksAsDesigned()
{
    // The filter must be in place before the first screen is shown, since a blank can only occur
    // at a picture's first paint. The guard is declared after the filter object, so it runs first
    // and no event reaches an object already destroyed.
    BlankPaints blanks;
    qApp->installEventFilter(&blanks);
    auto uninstall = qScopeGuard([&] { qApp->removeEventFilter(&blanks); });
    for (int screen : {3, 5, 7, 9}) {
        for (const QString &page : {QStringLiteral("ts1"), QStringLiteral("ts2"), QStringLiteral("ts3")}) {
            openPage(screen, page);
            // Waits until the window is really on view, so that its paint events have reached the
            // filter and the screenshot has something to show.
            QVERIFY(QTest::qWaitForWindowExposed(screenNo(screen)));
            QVERIFY(!saveScreenshot(screenNo(screen), QStringLiteral("Form%1_%2").arg(screen).arg(page)).isEmpty());
        }
        // Hidden before the next one opens, so that the screens do not cover one another.
        hideScreen(screenNo(screen));
    }
    QCOMPARE(blanks.seen, QStringList());
}

KIOSK_TEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
