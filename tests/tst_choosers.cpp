// The category chooser screens: their looks, the tab page each option opens, and the ways
// between chooser, detail screen and main menu.
#include "testutil.h"

#include "pictures.h"

#include "Unit1.h"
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

#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

#include <xcb/xcb.h>

namespace {

// The main menu's button that leads to a chooser.
const char *menuButtonFor(int chooser)
{
    // Callers pass only the chooser numbers 2, 4, 6 and 8. Any number other than the first three
    // falls to btn6. The detail screen of a chooser has the next number, so 4 leads to 5.
    switch (chooser) {
    case 2:
        return "btn3"; // "Прически"
    case 4:
        return "btn4"; // "Маникюр"
    case 6:
        return "btn5"; // "Массаж"
    default:
        return "btn6"; // "Косметолог"
    }
}

// From the main menu to a chooser, as a person goes.
Form *enterChooser(int chooser)
{
    // The click goes to the real button on Form1, so the main menu must be on view. The screen
    // returned is looked up by its number and does not prove that the click worked; the tests
    // check that through visibleScreens().
    QTest::mouseClick(control<QAbstractButton>(Form1, menuButtonFor(chooser)), Qt::LeftButton);
    return screenNo(chooser);
}

void clickOption(Form *chooser, const char *option)
{
    auto *rb = control<RadioOption>(chooser, option);
    // The click lands 40 pixels from the left edge at half the height, not at the centre that
    // mouseClick() takes by default. The narrowest option in the chooser table is 129 pixels wide,
    // so the point lies inside each of them.
    QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(40, rb->height() / 2));
}

QString currentPage(int detail)
{
    // Names the page by its object name, such as "ts2", because the tab titles differ from the
    // option texts. It answers for a hidden detail screen too, so it does not show that the page
    // is on view.
    return control<QTabWidget>(screenNo(detail), "pgc1")->currentWidget()->objectName();
}

// Where a screen lies in the window system's stacking order, 0 at the bottom.
int stackingPlace(const QWidget *screen)
{
    // This interface exists only when Qt runs on X11, so the stacking checks need an X server.
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // Sends the query and waits for its reply. The X server lists the root's children from bottom
    // to top, so the index is the place. Only direct children are listed: a window set inside a
    // window manager's frame is not found and gives -1, which is below each real place.
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    const xcb_window_t *children = xcb_query_tree_children(tree);
    int place = -1;
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i)
        if (children[i] == screen->winId())
            place = i;
    // The reply belongs to the caller and is released with free(). The children array points into
    // it, so this has to come after the loop.
    free(tree);
    return place;
}

QString visibleScreens()
{
    // The names come in the order of Form::screens(), not in stacking order, and a screen covered
    // by another still counts as visible. Comparing the joined text checks at once which screens
    // are shown and that no other is.
    QStringList names;
    for (Form *screen : Form::screens())
        if (screen->isVisible())
            names << screen->objectName();
    return names.join(QLatin1Char(' '));
}

} // namespace

class TestChoosers : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void choosers_data();
    void choosers();
    void optionsOpenTheirPages_data();
    void optionsOpenTheirPages();

    void stillCheckedOptionDoesNothing();
    void anotherOptionWhileDetailIsOpen();
    void menuWhileDetailIsOpen();
    void closingAChooserOnlyHidesIt();

private:
    // Both objects live for one test row: init() makes them and cleanup() drops them, so each row
    // starts with a KioskRun of its own.
    std::unique_ptr<KioskRun> m_kiosk;
    std::unique_ptr<DialogAnswerer> m_answerer;
};

void TestChoosers::init()
{
    // The answerer is made before the kiosk, so it is already there while the kiosk starts, and
    // the check after that catches a dialog raised during the start.
    m_answerer = std::make_unique<DialogAnswerer>();
    m_kiosk = std::make_unique<KioskRun>();
    verifyNoDialogs(*m_answerer);
}

void TestChoosers::cleanup()
{
    // The check needs the answerer alive, so it comes before both resets. The kiosk goes first,
    // which keeps the answerer in place while the kiosk is taken down.
    verifyNoDialogs(*m_answerer);
    m_kiosk.reset();
    m_answerer.reset();
}

void TestChoosers::choosers_data()
{
    // Each row must stream its values in this column order, and each QFETCH in choosers() must use
    // the same name and type as the column. A new column therefore needs a change in all four rows
    // and in the test.
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QRect>("imgBounds");
    // Size of the artwork before it is limited to the picture's bounds. Width and height are
    // limited separately: 800 × 611 with bounds of 713 × 417 gives an expected stored size of 713
    // × 417.
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QPoint>("headingPos");
    QTest::addColumn<QString>("headingLook");
    QTest::addColumn<QRect>("frameBounds");
    QTest::addColumn<QString>("frameLook");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<QRect>>("optionBounds");
    QTest::addColumn<QString>("optionLook");
    QTest::addColumn<QRect>("menuBounds");
    QTest::addColumn<QString>("menuLook");
    QTest::addColumn<bool>("menuTabStop");

    QTest::newRow("hairstyles") << 2 << "1" << QSize(729, 457) << QRect(0, 0, 713, 417) << QSize(800, 611) << "Прически"
                                << QPoint(88, 64) << "Times New Roman 48px bold italic #00ff00"
                                << QRect(40, 144, 281, 193) << "Times New Roman 24px italic #0000ff"
                                << QStringList{"Вечерние", "Косички", "Греческие"}
                                << QList<QRect>{{56, 192, 200, 25}, {56, 232, 200, 25}, {56, 272, 200, 33}}
                                << "Times New Roman 27px bold italic #ff0000" << QRect(104, 360, 105, 33)
                                << "Times New Roman 21px bold #0000ff" << false;
    // Texts are compared exactly, so the blanks around the heading and at the end of two options
    // are part of the expected value.
    QTest::newRow("manicure") << 4 << "2" << QSize(734, 461) << QRect(0, 0, 713, 417) << QSize(800, 547) << " Маникюр "
                              << QPoint(32, 24) << "Times New Roman 64px italic #ff00ff" << QRect(8, 96, 225, 161)
                              << "Times New Roman 24px bold italic #800080"
                              << QStringList{"Бразильский", "Французский ", "Европейский  "}
                              << QList<QRect>{{16, 120, 177, 33}, {16, 168, 185, 25}, {16, 208, 185, 33}}
                              << "Times New Roman 24px bold italic #0000ff" << QRect(72, 360, 105, 41)
                              << "Times New Roman 21px bold #c0c0c0" << true;
    // The picture starts 8 pixels above the window's top edge. With a height of 425 its lower edge
    // lies at -8 + 425 = 417, the same as on the two choosers before it.
    QTest::newRow("massage") << 6 << "3" << QSize(735, 461) << QRect(8, -8, 705, 425) << QSize(1920, 1080) << " Массаж"
                             << QPoint(40, 48) << "Times New Roman 48px italic #800080" << QRect(40, 160, 257, 161)
                             << "Times New Roman 24px bold italic #00ff00"
                             << QStringList{"Китайский", "Обычный", "Лечебный"}
                             << QList<QRect>{{48, 200, 185, 25}, {48, 240, 177, 25}, {48, 280, 185, 25}}
                             << "Times New Roman 27px bold italic #0000ff" << QRect(104, 360, 105, 33)
                             << "Times New Roman 21px bold #0000ff" << true;
    QTest::newRow("cosmetology") << 8 << "4" << QSize(761, 528) << QRect(0, -8, 745, 497) << QSize(1680, 1050)
                                 << "Косметолг" << QPoint(48, 8) << "Times New Roman 48px bold italic #008000"
                                 << QRect(472, 264, 217, 161) << "Times New Roman 24px italic #000000"
                                 << QStringList{"Прокол ушей", "Татуаж", "Очищение лица"}
                                 << QList<QRect>{{488, 288, 185, 33}, {488, 336, 129, 33}, {488, 376, 193, 33}}
                                 << "Times New Roman 24px bold italic #808000" << QRect(32, 424, 129, 33)
                                 << "Times New Roman 21px bold #0000ff" << true;
}

// Each chooser as built, and a picture of it for a person to look at.
void TestChoosers::choosers()
{
    QFETCH(int, screen);
    QFETCH(QString, caption);
    QFETCH(QSize, outer);
    QFETCH(QRect, imgBounds);
    QFETCH(QSize, imageSize);
    QFETCH(QString, heading);
    QFETCH(QPoint, headingPos);
    QFETCH(QString, headingLook);
    QFETCH(QRect, frameBounds);
    QFETCH(QString, frameLook);
    QFETCH(QStringList, options);
    QFETCH(QList<QRect>, optionBounds);
    QFETCH(QString, optionLook);
    QFETCH(QRect, menuBounds);
    QFETCH(QString, menuLook);
    QFETCH(bool, menuTabStop);

    // The looks are read before the chooser is first entered. Entering it earlier would break the
    // check below that the picture is still compressed.
    Form *chooser = screenNo(screen);
    QVERIFY(chooser);
    QCOMPARE(chooser->windowTitle(), caption);
    QCOMPARE(chooser->outerSize(), outer);
    QVERIFY(chooser->autoFillBackground());
    QCOMPARE(chooser->palette().color(QPalette::Window), QColor(Qt::white));

    // Stacking from the bottom: picture, heading, frame, then the options and the button.
    QStringList stack;
    // Qt keeps child widgets in this list in stacking order and moves them in it on raise() and
    // lower(), so the list can be read as the order from the bottom. Children that are not widgets
    // are left out.
    for (QObject *child : chooser->children())
        if (child->isWidgetType())
            stack << child->objectName();
    // The whole list is compared, so an extra child widget fails the test as well as a wrong
    // order.
    QCOMPARE(stack, (QStringList{"img1", "lbl1", "rg1", "rb1", "rb2", "rb3", "btn1"}));

    auto *img1 = control<Picture>(chooser, "img1");
    QVERIFY(img1);
    QCOMPARE(img1->geometry(), imgBounds);
    const QString resource = QStringLiteral(":/pictures/form%1_img1.jpg").arg(screen);
    QCOMPARE(img1->resource(), resource);
    // Stored at the label's size where the artwork is larger: the kiosk never shows more of it.
    QCOMPARE(QImageReader(resource).size(), imageSize.boundedTo(imgBounds.size()));
    QVERIFY(img1->isStretched());
    // The stretching is done by Picture itself. QLabel's scaled contents would scale at painting
    // time and leave the pixmap at its own size, while the check after entering expects a pixmap
    // already as large as the bounds.
    QVERIFY(!img1->hasScaledContents());
    QVERIFY2(!img1->isDecoded(), "kept compressed until the chooser is first on view");

    auto *lbl1 = control<QLabel>(chooser, "lbl1");
    QCOMPARE(lbl1->text(), heading);
    QCOMPARE(lbl1->pos(), headingPos);
    // The label is exactly as large as its text needs, which is why the table gives a position for
    // the heading but no size.
    QCOMPARE(lbl1->size(), lbl1->sizeHint());
    QCOMPARE(lookOf(lbl1, QPalette::WindowText), headingLook);

    auto *rg1 = control<QGroupBox>(chooser, "rg1");
    QCOMPARE(rg1->geometry(), frameBounds);
    QCOMPARE(rg1->title(), QString());
    QVERIFY(rg1->findChildren<QWidget *>().isEmpty());
    QCOMPARE(lookOf(rg1, QPalette::WindowText), frameLook);

    for (int i = 0; i < 3; ++i) {
        // The temporary byte array lives until the end of this statement, so the pointer from
        // constData() is valid during the call but must not be kept.
        auto *rb = control<RadioOption>(chooser, QByteArray("rb" + QByteArray::number(i + 1)).constData());
        QVERIFY(rb);
        // The options are siblings of the frame, not its children, so their bounds count from the
        // chooser's corner. On the first chooser rb1 at (56, 192) lies inside the frame at (40,
        // 144) only because of these numbers; moving the frame would not move the options.
        QCOMPARE(rb->parentWidget(), chooser);
        QCOMPARE(rb->text(), options.at(i));
        QCOMPARE(rb->geometry(), optionBounds.at(i));
        QCOMPARE(lookOf(rb, QPalette::WindowText), optionLook);
        QVERIFY(!rb->isChecked());
    }

    auto *btn1 = control<QPushButton>(chooser, "btn1");
    QCOMPARE(btn1->text(), QStringLiteral("Меню"));
    QCOMPARE(btn1->geometry(), menuBounds);
    // A push button draws its text with the ButtonText colour, unlike the label, frame and
    // options, which are read through WindowText.
    QCOMPARE(lookOf(btn1, QPalette::ButtonText), menuLook);
    // Tests the one bit, because the wider focus policies contain TabFocus together with other
    // bits. Only the first chooser expects it to be off.
    QCOMPARE(bool(btn1->focusPolicy() & Qt::TabFocus), menuTabStop);

    enterChooser(screen);
    QCOMPARE(img1->pixmap().size(), imgBounds.size()); // stretched once to its bounds
    // The window system shows a window some time after the call that shows it, so the picture is
    // taken only once the chooser is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    QVERIFY(!saveScreenshot(chooser, QStringLiteral("Form%1").arg(screen)).isEmpty());
}

void TestChoosers::optionsOpenTheirPages_data()
{
    QTest::addColumn<int>("chooser");
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("detail");
    QTest::addColumn<QString>("page");
    // Checked apart from the page's name because tab titles are not always the option's text:
    // "Прокол ушей" opens a page titled "Прокалывание ушей".
    QTest::addColumn<QString>("pageTitle");

    QTest::newRow("Вечерние") << 2 << "rb1" << 3 << "ts1"
                              << "Вечерние";
    QTest::newRow("Косички") << 2 << "rb2" << 3 << "ts2"
                             << "Косички";
    QTest::newRow("Греческие") << 2 << "rb3" << 3 << "ts3"
                               << "Греческие";
    QTest::newRow("Бразильский") << 4 << "rb1" << 5 << "ts1"
                                 << "Бразильский";
    // The second and third manicure options cross over: rb2 opens ts3 and rb3 opens ts2. A page
    // number derived from the option's number would fail these two rows.
    QTest::newRow("Французский opens the third page") << 4 << "rb2" << 5 << "ts3"
                                                      << "французский";
    QTest::newRow("Европейский opens the second page") << 4 << "rb3" << 5 << "ts2"
                                                       << "Европейский";
    QTest::newRow("Китайский") << 6 << "rb1" << 7 << "ts1"
                               << "Китайский";
    QTest::newRow("Обычный") << 6 << "rb2" << 7 << "ts2"
                             << "Обычный";
    QTest::newRow("Лечебный") << 6 << "rb3" << 7 << "ts3"
                              << "Лечебный";
    QTest::newRow("Прокол ушей") << 8 << "rb1" << 9 << "ts1"
                                 << "Прокалывание ушей";
    QTest::newRow("Татуаж") << 8 << "rb2" << 9 << "ts2"
                            << "Татуаж";
    QTest::newRow("Очищение лица") << 8 << "rb3" << 9 << "ts3"
                                   << "Очистка лица";
}

// On a first visit every option opens the detail screen in front, on its own page; the
// chooser stays visible beneath it and the main menu stays hidden.
void TestChoosers::optionsOpenTheirPages()
{
    QFETCH(int, chooser);
    QFETCH(QString, option);
    QFETCH(int, detail);
    QFETCH(QString, page);
    QFETCH(QString, pageTitle);

    Form *from = enterChooser(chooser);
    Form *to = screenNo(detail);
    QCOMPARE(visibleScreens(), from->objectName());
    // Activation is reported later by the window system, so it is retried, while visibility is
    // compared at once.
    QTRY_VERIFY(from->isActiveWindow());

    clickOption(from, option.toLatin1().constData());
    QVERIFY(control<RadioOption>(from, option.toLatin1().constData())->isChecked());
    QCOMPARE(visibleScreens(), QStringLiteral("%1 %2").arg(from->objectName(), to->objectName()));
    QCOMPARE(currentPage(detail), page);
    auto *pgc1 = control<QTabWidget>(to, "pgc1");
    QCOMPARE(pgc1->tabText(pgc1->currentIndex()), pageTitle);
    QTRY_VERIFY(to->isActiveWindow());
    // Read once without a retry, so it has to come after the wait for activation.
    QVERIFY(stackingPlace(to) > stackingPlace(from));
}

// Back from the detail screen, the option still checked opens nothing; another one opens the
// detail screen again on its page.
void TestChoosers::stillCheckedOptionDoesNothing()
{
    Form *chooser = enterChooser(2);
    clickOption(chooser, "rb2");
    QVERIFY(Form3->isVisible());
    QTest::mouseClick(control<QPushButton>(Form3, "btn2"), Qt::LeftButton);
    QCOMPARE(visibleScreens(), QStringLiteral("Form2"));

    // rb2 is already checked, so this click changes no selection. Form3 must stay hidden, which
    // ties the opening to a change of option and not to the click itself.
    clickOption(chooser, "rb2");
    QVERIFY(control<RadioOption>(chooser, "rb2")->isChecked());
    QCOMPARE(visibleScreens(), QStringLiteral("Form2"));

    // Also after leaving through the main menu and coming back.
    QTest::mouseClick(control<QPushButton>(chooser, "btn1"), Qt::LeftButton);
    // Entering through the main menu does not clear the selection, so the same click is expected
    // to do nothing again.
    enterChooser(2);
    QVERIFY(control<RadioOption>(chooser, "rb2")->isChecked());
    clickOption(chooser, "rb2");
    QCOMPARE(visibleScreens(), QStringLiteral("Form2"));

    clickOption(chooser, "rb3");
    QCOMPARE(visibleScreens(), QStringLiteral("Form2 Form3"));
    QCOMPARE(currentPage(3), QStringLiteral("ts3"));
    // Picking rb3 must also release rb2, or a later click on rb2 would not count as a change.
    QVERIFY(!control<RadioOption>(chooser, "rb2")->isChecked());
}

// Picking another option while the detail screen is open brings it to the front on the new
// page, with its price options as they were.
void TestChoosers::anotherOptionWhileDetailIsOpen()
{
    Form *chooser = enterChooser(4);
    clickOption(chooser, "rb1");
    QTRY_VERIFY(stackingPlace(Form5) > stackingPlace(chooser));
    auto *rb9 = control<RadioOption>(Form5, "rb9");
    QTest::mouseClick(rb9, Qt::LeftButton, {}, QPoint(40, rb9->height() / 2));
    // The amount picked on the first page is noted here, so that the same check at the end shows
    // that changing the page left it alone.
    QCOMPARE(priceHolder(Category::Manicure), 1900);

    // The user brings the chooser to the front and picks another kind.
    chooser->raise();
    // Waiting until the chooser is really in front gives the later check its meaning. If Form5
    // were still on top from the first opening, that check would pass without a new raise.
    QTRY_VERIFY(stackingPlace(chooser) > stackingPlace(Form5));
    clickOption(chooser, "rb3");
    QCOMPARE(currentPage(5), QStringLiteral("ts2"));
    QTRY_VERIFY(stackingPlace(Form5) > stackingPlace(chooser));
    QCOMPARE(visibleScreens(), QStringLiteral("Form4 Form5"));
    // rb9 was picked while ts1 was open and must stay checked now that ts2 is the current page.
    QVERIFY(rb9->isChecked());
    QCOMPARE(priceHolder(Category::Manicure), 1900);
}

// "Меню" with the detail screen open leaves the detail screen on view; its back button later
// shows the chooser again beside the main menu.
void TestChoosers::menuWhileDetailIsOpen()
{
    Form *chooser = enterChooser(6);
    clickOption(chooser, "rb2");
    QTest::mouseClick(control<QPushButton>(chooser, "btn1"), Qt::LeftButton);
    // The button hides the chooser and shows the main menu, but the chooser does not take its
    // detail screen along.
    QCOMPARE(visibleScreens(), QStringLiteral("Form1 Form7"));
    QTRY_VERIFY(Form1->isActiveWindow());

    QTest::mouseClick(control<QPushButton>(Form7, "btn3"), Qt::LeftButton); // the back button of ts2
    QCOMPARE(visibleScreens(), QStringLiteral("Form1 Form6"));
    QTRY_VERIFY(chooser->isActiveWindow());
}

// The window close control hides the chooser; an open detail screen stays.
void TestChoosers::closingAChooserOnlyHidesIt()
{
    Form *chooser = enterChooser(8);
    clickOption(chooser, "rb3");
    QCOMPARE(visibleScreens(), QStringLiteral("Form8 Form9"));
    // close() must hide the form and not delete it, since the pointer is used again below to see
    // that the option is still checked.
    chooser->close();
    QCOMPARE(visibleScreens(), QStringLiteral("Form9"));
    QVERIFY(control<RadioOption>(chooser, "rb3")->isChecked());
}

KIOSK_TEST_MAIN(TestChoosers)
#include "tst_choosers.moc"
