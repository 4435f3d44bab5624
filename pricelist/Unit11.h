#pragma once

#include "screens.h"

#include <functional>
#include <memory>

namespace Ui {
class TForm11;
}
class DataSource;
class Table;

// The price list: table "1" of "tavum.mdb" in an editable grid under the heading "Price",
// with a picture at its right and the way back to the main menu.
class TForm11 : public Form
{
    Q_OBJECT
public:
    explicit TForm11(QWidget *parent = nullptr);
    ~TForm11() override;

    // Starts opening the table while the screen is built at start-up; the table opens on a
    // thread of its own, so that start-up goes on. A failure, once it is known, reaches the
    // error box at once (or the handler below), and the table stays closed for the run.
    void loaded() override;
    // Where a failure of the opening goes instead of the error box at once: start-up holds
    // it among the screens' boxes while it still shows them.
    void setOpenFailureHandler(std::function<void(const QString &message)> handler)
    {
        m_openFailure = std::move(handler);
    }

    void btn1Click();

    // The controls whose first paint holds most of the screen's one-time work (their fonts
    // loaded, their glyphs made): start-up paints them once off screen while it has time.
    // The button's font is the screen's own, the picture is decoded as it is first shown.
    QList<QWidget *> rehearsedControls() const;

    DataSource *ds1;
    Table *tbl1;

private:
    void tableOpenFailed(const QString &message);

    std::unique_ptr<Ui::TForm11> ui;
    std::function<void(const QString &message)> m_openFailure;
};

extern TForm11 *Form11;
