/*
 * Works the price list through simulated mouse and key events, so a test takes the same path as a
 * person at the screen. open() has to succeed first: the other actions use Form11 and its grid
 * without checking for them. Each action ends in settle(), which keeps the event loop running
 * until the table's write is over, so cell() can be read straight afterwards.
 */
#include "pricelistui.h"

#include "testutil.h"

#include "Unit1.h"
#include "Unit11.h"
#include "datasource.h"
#include "dbgrid.h"
#include "table.h"
#include "widgets.h"

namespace pricelistui {

DBGrid *grid()
{
    return Form11 ? Form11->findChild<DBGrid *>(QStringLiteral("dbgrd1")) : nullptr;
}

DBGrid *open()
{
    startKiosk();
    if (!Form1 || !Form11) {
        qWarning("the kiosk did not start");
        return nullptr;
    }
    auto *button = control<SpeedButton>(Form1, "btn1");
    if (!button)
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    // Keys go to the focused widget, so the window must be active before a test types.
    if (!QTest::qWaitForWindowActive(Form11)) {
        qWarning("the price list did not become active");
        return nullptr;
    }
    return grid();
}

namespace {

// Asked anew for every key, because the focus moves from the grid to the cell editor once editing
// begins.
QWidget *keyTarget()
{
    QWidget *focus = Form11->focusWidget();
    return focus ? focus : grid();
}

} // namespace

bool settle(int timeoutMs)
{
    // A missing Form11 counts as settled. Running out of time gives a warning and false, but does
    // not fail the test.
    const bool settled = QTest::qWaitFor([] { return !Form11 || !Form11->tbl1->isBusy(); }, timeoutMs);
    if (!settled)
        qWarning("the price list's write did not end");
    return settled;
}

void key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(keyTarget(), key, modifiers);
    settle();
}

// Qt's codes for Latin capitals and digits equal their Unicode values, so "a" is sent as Qt::Key_A
// with the text "a". The wait for a write comes once, after the last character.
void type(const QString &text)
{
    // One key at a time to whatever has the focus: the first character opens the cell
    // editor, which takes the rest.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, keyTarget(), Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    settle();
}

void clickCell(int row, int column)
{
    const QModelIndex index = grid()->model()->index(row, column);
    // A cell outside the view has a rectangle outside the viewport, and the click would miss it.
    grid()->scrollTo(index);
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::NoModifier, grid()->visualRect(index).center());
    settle();
}

QString cell(int row, int column)
{
    return grid()->model()->index(row, column).data().toString();
}

void verifyUnopened(const DialogAnswerer &answerer)
{
    QVERIFY(!Form11->tbl1->isActive());
    QCOMPARE(grid()->model()->rowCount(), 1);
    for (int c = 0; c < 6; ++c)
        QCOMPARE(cell(0, c), QString());
    // On an open table these keys would add a row, edit it and move on. Here the row count must
    // stay 1, and so must the number of boxes, the one being the failed opening's.
    key(Qt::Key_Insert);
    type(QStringLiteral("5"));
    key(Qt::Key_Down);
    QCOMPARE(grid()->model()->rowCount(), 1);
    QCOMPARE(answerer.seen().size(), 1);
    QTest::mouseClick(control<QWidget>(Form11, "btn1"), Qt::LeftButton);
    QVERIFY(Form1->isVisible());
}

} // namespace pricelistui
