#pragma once

#include <QString>
#include <Qt>

class DBGrid;
class DialogAnswerer;
class QWidget;

// The price list worked as a person does, on the kiosk that this process started: the
// main menu's "Прайс", clicks on cells, keys and typing to whatever has the focus.
namespace pricelistui {

// Start-up, then "Прайс": the price list on view and active (null, with a warning, if not).
DBGrid *open();
DBGrid *grid();
// Waits (at most that long) until no write of the price list is under way, as a person waits
// for the busy cursor to go: its box, if it was refused, has been answered then. The keys,
// the typing and the clicks below wait so after each action.
bool settle(int timeoutMs = 30000);
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void type(const QString &text);
void clickCell(int row, int column);
QString cell(int row, int column);
// Fails the test unless the price list is as a table that could not be opened leaves it,
// after its one error box: the table closed, one empty row, keys that change nothing and
// bring no other box; and "Меню" back to the main menu.
void verifyUnopened(const DialogAnswerer &answerer);
// The columns of the grid, in their fixed order.
enum Column { Code, Service, Name, Kind, Minutes, Price };

} // namespace pricelistui
