#pragma once

#include "category.h"
#include "screens.h"

class QAbstractButton;

// A category's chooser: three options, each opening the category's detail screen on the tab
// page of its kind (the category's table in core/category.h), and "Меню".
class ChooserScreen : public Form
{
    Q_OBJECT
public:
    Category category() const { return m_category; }

    // What the click handler rbNClick of each option does when a click turns it on: the
    // detail screen shown on the option's tab page; the chooser stays on view beneath it.
    void rbClick(const QAbstractButton *option);
    // "Меню": the main menu shown, this screen hidden.
    void btn1Click();

protected:
    ChooserScreen(Category category, QWidget *parent);

    // After setupUi: each option of the category's table gets its click handler rbNClick,
    // and "Меню" (btn1) its own.
    void connectControls();

private:
    Category m_category;
};
