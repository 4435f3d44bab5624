// The receipt screen: its controls, the text box's lines as it displays them, and the way
// back to the main menu.
#include "testutil.h"

#include "pictures.h"

#include "Unit1.h"
#include "Unit12.h"
#include "widgets.h"

#include <QLabel>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

// Runs the receipt form through Qt Test, first its static setup and then its behaviour when shown,
// edited and left. Qt calls init before and cleanup after each test function and data row, so a
// case starts with its own KioskRun and nothing typed in one case reaches the next. The text cases
// share one path: put text in the box with setPlainText, show the form, and read it back through
// displayedLines, which is compared with the expected lines. The _data methods supply rows to the
// test of the same name, and their column names must match the QFETCH names.
class TestReceiptScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void window();
    void geometry_data();
    void geometry();
    void textBox();
    void buttons();
    void lines_data();
    void lines();
    void wrappedRows_data();
    void wrappedRows();
    void editsAreLines();
    void backToMainMenu();
    void screenshot();

private:
    // Looked up on each call, so no widget pointer is kept from one KioskRun to the next.
    QTextEdit *box() const { return control<QTextEdit>(Form12, "mmo1"); }
    std::unique_ptr<KioskRun> m_kiosk;
};

void TestReceiptScreen::init()
{
    m_kiosk = std::make_unique<KioskRun>();
}

void TestReceiptScreen::cleanup()
{
    // Ends this run before the next init. Assigning a new KioskRun over a live one would build the
    // second before destroying the first.
    m_kiosk.reset();
}

void TestReceiptScreen::window()
{
    QCOMPARE(Form12->objectName(), QStringLiteral("Form12"));
    QCOMPARE(Form12->windowTitle(), QStringLiteral("Распечатка чека"));
    QCOMPARE(Form12->size(), QSize(714, 420));
    QVERIFY(!Form12->isVisible());
    QVERIFY(box()->toPlainText().isEmpty());
    QCOMPARE(Form12->font().family(), QStringLiteral("Tahoma"));
    // pixelSize is -1 for a font set in points, so this also checks that the size was given in
    // pixels.
    QCOMPARE(Form12->font().pixelSize(), 11);
}

void TestReceiptScreen::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    // The picture starts 8 pixels above the form, so its 425 rows end at y = 417 in a form 420
    // high.
    QTest::newRow("background picture") << "img1" << QRect(0, -8, 713, 425);
    QTest::newRow("text box") << "mmo1" << QRect(104, 40, 289, 297);
    QTest::newRow("print button") << "btn1" << QRect(176, 344, 65, 49);
    QTest::newRow("back button") << "btn2" << QRect(240, 344, 57, 49);
}

void TestReceiptScreen::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QWidget *widget = Form12->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), rect);
    // findChild searches nested widgets too. Geometry is relative to the parent, so the rectangle
    // means form coordinates only if the form is the direct parent.
    QCOMPARE(widget->parentWidget(), Form12);
}

void TestReceiptScreen::textBox()
{
    QTextEdit *mmo1 = box();
    QVERIFY(mmo1);
    QCOMPARE(mmo1->font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(mmo1->font().pixelSize(), 16);
    QVERIFY(mmo1->font().bold());
    // A palette keeps separate colours per group; checking both means the box looks the same when
    // its window loses activation.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        QCOMPARE(mmo1->palette().color(group, QPalette::Text), QColor(0, 0, 255));
        QCOMPARE(mmo1->palette().color(group, QPalette::Base), QColor(255, 255, 255));
    }
    QCOMPARE(mmo1->frameShadow(), QFrame::Sunken);
    QVERIFY(mmo1->frameWidth() > 0);
    QCOMPARE(mmo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(mmo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(mmo1->lineWrapMode(), QTextEdit::WidgetWidth);
    // Breaks between words where possible and inside a word only when it cannot fit; wrappedRows
    // has rows for both cases.
    QCOMPARE(mmo1->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    QCOMPARE(mmo1->layoutDirection(), Qt::LeftToRight);
    QVERIFY(!mmo1->isReadOnly());
    QVERIFY(!mmo1->acceptRichText());

    // The box is first in the tab order: it has the focus when the screen comes up.
    showScreen(Form12);
    // The application has no focus widget until one of its windows is active, so the focus check
    // has to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(Form12));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(mmo1));
    // The background lies behind the box.
    const QPoint inBox = mmo1->geometry().center();
    QWidget *top = Form12->childAt(inBox);
    // childAt returns the deepest child, which for a text edit is normally its viewport, so a
    // descendant of the box counts as well.
    QVERIFY(top == mmo1 || mmo1->isAncestorOf(top));
}

void TestReceiptScreen::buttons()
{
    struct Expected {
        const char *name;
        QSize glyph;
    };
    for (const Expected &expected : {Expected{"btn1", QSize(48, 48)}, Expected{"btn2", QSize(32, 32)}}) {
        auto *button = control<SpeedButton>(Form12, expected.name);
        QVERIFY(button);
        QVERIFY(button->isFlat());
        QVERIFY(button->text().isEmpty());
        // Clicking a button must not take the keyboard focus from the text box.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->glyph().size(), expected.glyph);
    }
    auto *img1 = control<Picture>(Form12, "img1");
    QVERIFY(img1);
    // Must come before showScreen, since showing the form is what ends the compressed state.
    QVERIFY2(!img1->isDecoded(), "kept compressed until the receipt screen is first on view");
    showScreen(Form12);
    QCOMPARE(img1->pixmap().size(), QSize(713, 425));
}

void TestReceiptScreen::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("worked example receipt") << receiptText(workedExampleReceipt()) << workedExampleReceipt();
    QTest::newRow("empty box") << QString() << QStringList();
    QTest::newRow("no final line break") << "a\nb" << QStringList{"a", "b"};
    // A line break ends a line and does not start another, so one break gives one empty line while
    // an empty box gives none. Likewise "a\n\n" gives "a" and "", not three lines.
    QTest::newRow("only a line break") << "\n" << QStringList{""};
    QTest::newRow("blank line in the middle") << "a\n\nb\n" << QStringList{"a", "", "b"};
    QTest::newRow("two final line breaks") << "a\n\n" << QStringList{"a", ""};
    QTest::newRow("spaces kept") << "      \n  x  \n" << QStringList{"      ", "  x  "};
}

void TestReceiptScreen::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    // The screen need not be on view: the bill screen fills the box before showing it.
    box()->setPlainText(text);
    QCOMPARE(displayedLines(box()), expected);
    showScreen(Form12);
    QCOMPARE(displayedLines(box()), expected);
}

void TestReceiptScreen::wrappedRows_data()
{
    QTest::addColumn<QString>("paragraph");
    // Selects the rule wrappedRows applies: true for breaks after whole words, false for breaks
    // between letters.
    QTest::addColumn<bool>("wordBoundaries");
    QTest::newRow("a receipt line edited to be wider than the box")
        << QStringLiteral("Цена: 1900тг за вечернюю прическу с укладкой и плетением кос") << true;
    QTest::newRow("a total with a long remark")
        << QStringLiteral("К оплате:       3900 тенге наличными или картой в кассе салона") << true;
    QTest::newRow("a word wider than the box breaks inside it")
        << QStringLiteral("Оченьдлинноесловобезпробеловкотороенепомещаетсявполе") << false;
}

void TestReceiptScreen::wrappedRows()
{
    QFETCH(QString, paragraph);
    QFETCH(bool, wordBoundaries);

    QTextEdit *mmo1 = box();
    // The paragraph sits between two short known lines, so whatever lies between the first and
    // last displayed line is its rows.
    mmo1->setPlainText(receiptText({QStringLiteral("Прическа"), paragraph, QStringLiteral("      ")}));
    showScreen(Form12);
    const QStringList lines = displayedLines(mmo1);
    // Two neighbours plus at least two rows: fewer than four lines would mean the paragraph never
    // wrapped.
    QVERIFY2(lines.size() >= 4, qPrintable(lines.join(u'|')));
    QCOMPARE(lines.first(), QStringLiteral("Прическа"));
    QCOMPARE(lines.last(), QStringLiteral("      "));
    // With five displayed lines this takes three, those at indexes 1 to 3.
    const QStringList rows = lines.mid(1, lines.size() - 2);
    // The rows are the paragraph, cut into pieces, nothing lost or added.
    QCOMPARE(rows.join(QString()), paragraph);

    const QFontMetrics fm(mmo1->font());
    // The document margin takes space on both sides: a margin of 4 leaves the viewport width less
    // 8.
    const int room = mmo1->viewport()->width() - 2 * qRound(mmo1->document()->documentMargin());
    for (int i = 0; i < rows.size(); ++i) {
        const QString row = rows.at(i);
        // Trimmed because the space that ends a wrapped row may hang past the edge.
        QVERIFY2(fm.horizontalAdvance(row.trimmed()) <= room, qPrintable(row));
        if (i + 1 == rows.size())
            break;
        const QString next = rows.at(i + 1);
        if (wordBoundaries) {
            // A row ends after a whole word and the next word would not have fitted.
            QVERIFY2(row.endsWith(u' '), qPrintable(row));
            const QString nextWord = next.section(u' ', 0, 0);
            // The row still has its trailing space, so this measures the row as it would be with
            // one more word.
            QVERIFY2(fm.horizontalAdvance(row + nextWord) > room, qPrintable(row + nextWord));
        } else {
            // Inside the word: as many letters as fit.
            QVERIFY2(!row.endsWith(u' '), qPrintable(row));
            QVERIFY2(fm.horizontalAdvance(row + next.left(1)) > room, qPrintable(row));
        }
    }
    // Each row is a row on the screen: the rows lie one below the other.
    QTextCursor cursor(mmo1->document()->findBlockByNumber(1));
    int previousTop = -1;
    for (const QString &row : rows) {
        const int top = mmo1->cursorRect(cursor).top();
        QVERIFY(top > previousTop);
        previousTop = top;
        // Steps over the row's characters to the start of the next row, whose top must then be
        // lower.
        cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, int(row.size()));
    }
}

void TestReceiptScreen::editsAreLines()
{
    QTextEdit *mmo1 = box();
    mmo1->setPlainText(receiptText(workedExampleReceipt()));
    showScreen(Form12);
    QVERIFY(QTest::qWaitForWindowActive(Form12));
    mmo1->setFocus();
    // The typed word is expected as a line of its own, which relies on receiptText leaving a final
    // line break for the cursor to stand after.
    mmo1->moveCursor(QTextCursor::End);
    for (QChar c : QStringLiteral("Спасибо!"))
        QTest::sendKeyEvent(QTest::Click, mmo1, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(displayedLines(mmo1), QStringList(workedExampleReceipt()) << QStringLiteral("Спасибо!"));
    QTest::keyClick(mmo1, Qt::Key_Return);
    // Return only adds a final line break, so the displayed lines stay the same.
    QCOMPARE(displayedLines(mmo1), QStringList(workedExampleReceipt()) << QStringLiteral("Спасибо!"));
}

void TestReceiptScreen::backToMainMenu()
{
    box()->setPlainText(receiptText(workedExampleReceipt()));
    showScreen(Form12);
    // Hidden first, so that Form1 being visible later can only come from the click.
    hideScreen(Form1);
    QVERIFY(QTest::qWaitForWindowExposed(Form12));
    QTest::mouseClick(control<QWidget>(Form12, "btn2"), Qt::LeftButton);
    QTRY_VERIFY(Form1->isVisible());
    QVERIFY(!Form12->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // The receipt waits in the box for the next visit.
    QCOMPARE(displayedLines(box()), workedExampleReceipt());
    showScreen(Form12);
    QCOMPARE(displayedLines(box()), workedExampleReceipt());
}

void TestReceiptScreen::screenshot()
{
    QStringList receipt = workedExampleReceipt();
    // Changes a local copy and needs at least eight lines in the example receipt; the index is not
    // checked here.
    receipt[7] = QStringLiteral("Цена: 2000тг за массаж спины и шеи с маслами");
    box()->setPlainText(receiptText(receipt));
    showScreen(Form12);
    QVERIFY(QTest::qWaitForWindowExposed(Form12));
    // Checks only that an image file was written, not what it shows.
    QVERIFY(QFile::exists(saveScreenshot(Form12, QStringLiteral("form12-receipt"))));
}

// The moc include has to follow the class, because the generated code needs its full definition.
KIOSK_TEST_MAIN(TestReceiptScreen)
#include "tst_receipt_screen.moc"
