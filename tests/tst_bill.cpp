// The bill screen: its layout, "Считать" with its errors and exact totals, the keyboard,
// and the way back to the main menu.
#include "testutil.h"

#include "Unit1.h"
#include "Unit10.h"
#include "data/bill/gifwriter.h"
#include "errors.h"
#include "widgets.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

// The bill's edit box by number: 1 to 4 take the amounts, 5 shows the total.
QLineEdit *field(int n)
{
    return control<QLineEdit>(Form10, qPrintable(QStringLiteral("edt%1").arg(n)));
}

// Replaces a field's text the way a person does: select all, type.
void typeInto(QLineEdit *edit, const QString &text)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // With nothing to type over the selection, the old text has to be deleted by a key of its own.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
        // The char form of keyClick() works out the key from the character, which suits ASCII.
        // Cyrillic letters, as in "3900 тенге", go as a key event that carries the text itself.
        if (c.unicode() < 128)
            QTest::keyClick(edit, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so no row sees
// what another typed.
class TestBill : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void screenAsDesigned_data();
    void screenAsDesigned();
    void totalOnSchitat_data();
    void totalOnSchitat();
    void keyboardOrderAndSpaceBar();
    void backToMenuKeepsTheFields();
    void lookedAt();

private:
    // Has to outlast the running kiosk, which reads its start-up files from here.
    std::unique_ptr<WorkDir> m_dir;
    // Records the message boxes that open; the tests count and compare them through seen().
    std::unique_ptr<DialogAnswerer> m_answerer;
};

// Every test starts from a fresh start-up with the bill screen on view. The integer
// conversion's table is in tst_core_functions, without a window.
void TestBill::init()
{
    m_dir = std::make_unique<WorkDir>();
    // The salon's own picture when it is there, a drawn one otherwise.
    if (!QFile::exists(m_dir->file(QStringLiteral("1.gif")))) {
        // Three frames, so that there is a movie to play: lookedAt() expects it to be running.
        GifRecipe recipe;
        recipe.size = QSize(120, 160);
        recipe.palette = {QColor(255, 200, 230), QColor(220, 120, 200), QColor(150, 60, 170), QColor(80, 20, 120)};
        recipe.frames = {stripes(recipe.size, 4), {1}, {2}};
        recipe.delaysCs = {50, 50, 50};
        recipe.loop = 0;
        m_dir->write(QStringLiteral("1.gif"), writeGif(recipe));
    }
    // Has to exist before startKiosk(), so that boxes opened during start-up are recorded too. The
    // loop after it fails the test if one of them mentions the picture; other start-up messages
    // are let through.
    m_answerer = std::make_unique<DialogAnswerer>();
    startKiosk();
    for (const QString &text : m_answerer->texts())
        QVERIFY2(!text.contains(QStringLiteral("1.gif")) && !text.contains(QStringLiteral("GIF")), qPrintable(text));
    // The bill is opened from the main menu, as a person would open it.
    QTest::mouseClick(control<SpeedButton>(Form1, "btn7"), Qt::LeftButton);
    QVERIFY(Form10->isVisible());
    QTRY_VERIFY(Form10->isActiveWindow());
    // Drops the start-up boxes, so that the tests count just the ones they cause.
    m_answerer->clear();
}

// Undoes init() in reverse: the kiosk stops while its directory still exists, and the directory
// goes last.
void TestBill::cleanup()
{
    stopKiosk();
    m_answerer.reset();
    m_dir.reset();
}

// One row for each control with a text. The kind of control is not in the row; screenAsDesigned()
// finds it by casting.
void TestBill::screenAsDesigned_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QColor>("colour");

    const QColor blue(0, 0, 255), navy(0, 0, 128), red(255, 0, 0);
    QTest::newRow("lbl1") << "lbl1" << QRect(408, 16, 126, 58) << "СЧЕТ"
                          << "Tahoma" << 48 << blue;
    QTest::newRow("lbl2") << "lbl2" << QRect(376, 136, 94, 24) << "Прическа"
                          << "Times New Roman" << 21 << navy;
    QTest::newRow("lbl3") << "lbl3" << QRect(376, 176, 93, 24) << "Маникюр"
                          << "Times New Roman" << 21 << navy;
    QTest::newRow("lbl4") << "lbl4" << QRect(392, 216, 76, 24) << "Массаж"
                          << "Times New Roman" << 21 << navy;
    QTest::newRow("lbl5") << "lbl5" << QRect(360, 256, 112, 24) << "Косметолог"
                          << "Times New Roman" << 21 << navy;
    QTest::newRow("lbl6") << "lbl6" << QRect(376, 328, 56, 24) << "Итого"
                          << "Times New Roman" << 21 << navy;
    for (int n = 1; n <= 5; ++n) {
        // The amounts stand 40 pixels apart: 128 for edt1, 248 for edt4. For edt5 the formula
        // would give 288, which is the row of btn2, so the total has its own top, level with lbl6.
        const int top = n == 5 ? 328 : 88 + 40 * n;
        QTest::newRow(qPrintable(QStringLiteral("edt%1").arg(n)))
            << QStringLiteral("edt%1").arg(n) << QRect(480, top, 80, 30) << "0"
            << "Times New Roman" << 19 << red;
    }
    QTest::newRow("btn2") << "btn2" << QRect(480, 288, 80, 30) << "Считать"
                          << "Tahoma" << 16 << blue;
    QTest::newRow("btn3") << "btn3" << QRect(376, 360, 185, 57) << "Печать"
                          << "Tahoma" << 19 << blue;
}

void TestBill::screenAsDesigned()
{
    QFETCH(QString, name);
    QFETCH(QRect, bounds);
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(QColor, colour);

    QCOMPARE(Form10->windowTitle(), QStringLiteral("Есептеу Бөлімі"));
    QCOMPARE(Form10->outerSize(), QSize(613, 532));
    QCOMPARE(Form10->palette().color(QPalette::Window), QColor(Qt::white));

    auto *widget = control<QWidget>(Form10, qPrintable(name));
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), bounds);
    QCOMPARE(widget->font().family(), family);
    QCOMPARE(widget->font().pixelSize(), pixels);
    QVERIFY(widget->font().bold());
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        QVERIFY(!label->autoFillBackground());
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        // A fresh bill shows "0" in every field.
        QCOMPARE(edit->text(), text);
        QCOMPARE(edit->palette().color(QPalette::Text), colour);
        // The system's button face, the same as every other surface designed in it.
        QCOMPARE(edit->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
        // QLineEdit's own default, so the screen sets no shorter limit.
        QCOMPARE(edit->maxLength(), 32767);
        QVERIFY(!edit->isReadOnly());
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        QCOMPARE(button->text(), text);
        QCOMPARE(button->palette().color(QPalette::ButtonText), colour);
        // btn3 is the flat kind that stays out of the Tab order, btn2 an ordinary push button that
        // Tab reaches; keyboardOrderAndSpaceBar() depends on this difference.
        if (auto *speed = qobject_cast<SpeedButton *>(button)) {
            QVERIFY(speed->isFlat());
            QCOMPARE(speed->focusPolicy(), Qt::NoFocus);
            QCOMPARE(speed->glyph().size(), QSize(48, 48));
        } else {
            QVERIFY(qobject_cast<QPushButton *>(button));
            QVERIFY(button->focusPolicy() & Qt::TabFocus);
        }
    }
    // The pictures have no text or font and so no row of their own; they are checked along with
    // each row.
    auto *image = control<ClickableImage>(Form10, "Image1");
    QCOMPARE(image->geometry(), QRect(416, 440, 97, 33));
    QCOMPARE(image->pixmap().size(), QSize(97, 33));
    QCOMPARE(control<QLabel>(Form10, "img1")->geometry(), QRect(0, 0, 361, 489));
}

// Each row gives the texts of edt1 to edt4 and then either a total or an error. A failing row
// leaves the total null, because the test then expects the total field unchanged.
void TestBill::totalOnSchitat_data()
{
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("error");

    auto row = [](const char *name, QStringList amounts, const QString &total, const QString &error = QString()) {
        QTest::newRow(name) << amounts << total << error;
    };
    const QString notInteger = QStringLiteral("'%1' is not a valid integer value.");
    row("all four at 0", {"0", "0", "0", "0"}, "0");
    row("hairstyle and massage", {"1900", "0", "2000", "0"}, "3900");
    row("two leading spaces count", {"  700", "0", "0", "0"}, "700");
    row("a trailing space fails", {"700 ", "0", "0", "0"}, QString(), notInteger.arg("700 "));
    row("minus sign gives a negative total", {"-500", "0", "0", "0"}, "-500");
    row("signs on several amounts", {"+500", "-700", "0", "100"}, "-100");
    row("an empty amount fails", {"1900", "", "0", "0"}, QString(), notInteger.arg(""));
    // The fields are converted in order, so "abc" stops the sum before "x" and the empty field are
    // reached.
    row("only the first failing field is reported", {"1900", "abc", "x", ""}, QString(), notInteger.arg("abc"));
    row("the last field failing", {"1", "2", "3", "4.0"}, QString(), notInteger.arg("4.0"));
    row("leading spaces stay in the message", {"  12a", "0", "0", "0"}, QString(), notInteger.arg("  12a"));
    row("leading zeros stay in the field", {"0700", "0", "0", "0"}, "700");
    // 255 + 16 + 1 + 0 = 272: "$", "0x" and "x" all introduce hexadecimal digits.
    row("hexadecimal amounts", {"$FF", "0x10", "x1", "0"}, "272");
    row("an amount out of range fails", {"2147483648", "0", "0", "0"}, QString(), notInteger.arg("2147483648"));
    // Each amount has to fit a signed 32-bit integer, but the sum may exceed it; added in 32 bits,
    // this one would wrap to -2147483648.
    row("just past the 32-bit top", {"2147483647", "1", "0", "0"}, "2147483648");
    row("exact sum of four maxima", {"2147483647", "2147483647", "2147483647", "2147483647"}, "8589934588");
    row("exact sum of four minima", {"-2147483648", "-2147483648", "-2147483648", "-2147483648"}, "-8589934592");
    // Eight hexadecimal digits are taken as a 32-bit pattern, so $FFFFFFFF counts as -1 and not as
    // 4294967295; four of them make -4.
    row("hex minus one four times", {"$FFFFFFFF", "$FFFFFFFF", "$FFFFFFFF", "$FFFFFFFF"}, "-4");
}

void TestBill::totalOnSchitat()
{
    QFETCH(QStringList, amounts);
    QFETCH(QString, total);
    QFETCH(QString, error);

    // A text that no calculation could produce: it has to survive a failed conversion and be
    // replaced by a successful one.
    const QString before = QStringLiteral("typed before");
    typeInto(field(5), before);
    for (int n = 1; n <= 4; ++n)
        typeInto(field(n), amounts.at(n - 1));
    m_answerer->clear();

    QTest::mouseClick(control<QPushButton>(Form10, "btn2"), Qt::LeftButton);

    // Neither outcome rewrites the amounts: "0700" counts as 700 but stays "0700" in its field.
    for (int n = 1; n <= 4; ++n)
        QCOMPARE(field(n)->text(), amounts.at(n - 1));
    if (error.isEmpty()) {
        QCOMPARE(m_answerer->seen().size(), 0);
        QCOMPARE(field(5)->text(), total);
    } else {
        QCOMPARE(m_answerer->seen().size(), 1);
        QCOMPARE(describeDialog(m_answerer->seen().first()), errorBox(error));
        QCOMPARE(field(5)->text(), before);
        QVERIFY(Form10->isVisible());
        // Activation comes back from the window system some time after the box closes, so it is
        // waited for.
        QTRY_VERIFY(Form10->isActiveWindow());
    }
}

void TestBill::keyboardOrderAndSpaceBar()
{
    // 100, 200, 300 and 400, which the space bar has to turn into 1000 below. The "?" in the total
    // shows that it really was calculated.
    for (int n = 1; n <= 4; ++n)
        typeInto(field(n), QString::number(n * 100));
    typeInto(field(5), QStringLiteral("?"));
    QTRY_VERIFY(Form10->isActiveWindow());
    QTest::mouseClick(field(1), Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), field(1));

    // Ends with the first field again, since Tab wraps round; btn3 is missing because it takes no
    // focus.
    const QList<QWidget *> order{field(2), field(3), field(4), field(5), control<QPushButton>(Form10, "btn2"),
                                 field(1)};
    for (QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // One step back from the first field wraps to btn2, where the space bar presses it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), control<QPushButton>(Form10, "btn2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(field(5)->text(), QStringLiteral("1000"));

    // A click on the flat button takes no focus away.
    QTest::mouseClick(field(3), Qt::LeftButton);
    QTest::mouseMove(control<SpeedButton>(Form10, "btn3"));
    QCOMPARE(QApplication::focusWidget(), field(3));
}

// "abc" and the empty text would each raise an error box if converted. That no box is seen by the
// end shows that neither leaving the bill nor coming back calculates anything.
void TestBill::backToMenuKeepsTheFields()
{
    const QStringList texts{"1900", " 05", "abc", "", "3900 тенге"};
    for (int n = 1; n <= 5; ++n)
        typeInto(field(n), texts.at(n - 1));
    // Taken while the bill is still on view, to show that hiding it and showing it again does not
    // move it.
    const QPoint where = Form10->pos();

    QTest::mouseClick(control<ClickableImage>(Form10, "Image1"), Qt::LeftButton);
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form10->isVisible());
    QTRY_VERIFY(Form1->isActiveWindow());

    QTest::mouseClick(control<SpeedButton>(Form1, "btn7"), Qt::LeftButton);
    QVERIFY(Form10->isVisible());
    QVERIFY(!Form1->isVisible());
    QCOMPARE(Form10->pos(), where);
    for (int n = 1; n <= 5; ++n)
        QCOMPARE(field(n)->text(), texts.at(n - 1));
    QCOMPARE(m_answerer->seen().size(), 0);
}

// Works out one plain bill, 1900 + 2000 = 3900, and saves a picture of the finished screen for a
// person to look at.
void TestBill::lookedAt()
{
    const QStringList texts{"1900", "0", "2000", "0"};
    for (int n = 1; n <= 4; ++n)
        typeInto(field(n), texts.at(n - 1));
    QTest::mouseClick(control<QPushButton>(Form10, "btn2"), Qt::LeftButton);
    QCOMPARE(field(5)->text(), QStringLiteral("3900"));
    QMovie *movie = control<QLabel>(Form10, "img1")->movie();
    QVERIFY(movie);
    QCOMPARE(movie->state(), QMovie::Running);
    // The size of the label img1, not of the file: the drawn GIF is 120 by 160, so the movie has
    // to be scaled to fill its place.
    QCOMPARE(movie->currentPixmap().size(), QSize(361, 489));
    // Moves the pointer off the controls, so that btn3 is not pictured as it looks under the
    // mouse.
    QTest::mouseMove(Form10, QPoint(590, 10));
    QTRY_VERIFY(!control<SpeedButton>(Form10, "btn3")->underMouse());
    saveScreenshot(Form10, QStringLiteral("bill"));
}

KIOSK_TEST_MAIN(TestBill)
#include "tst_bill.moc"
