/*
 * Connects a chooser's controls by the names in its category's table. A click on an option is
 * matched to its table entry again, and the entry's page is opened on the category's detail
 * screen.
 */
#include "chooserscreen.h"

#include "catalogue.h"
#include "detailscreen.h"
#include "widgets.h"

#include <QPushButton>

ChooserScreen::ChooserScreen(Category category, QWidget *parent) : Form(parent), m_category(category) {}

void ChooserScreen::connectControls()
{
    for (const ChooserOption &entry : categoryInfo(m_category).options) {
        // An option named in the table but absent from the form is passed over, and the others
        // still work.
        if (auto *option = findChild<RadioOption *>(QLatin1String(entry.option)))
            connectOptionClick(this, option, [this](const QAbstractButton *clicked) { rbClick(clicked); });
    }
    if (auto *menu = findChild<QPushButton *>(QStringLiteral("btn1")))
        connect(menu, &QPushButton::clicked, this, guard(this, &ChooserScreen::btn1Click));
}

void ChooserScreen::rbClick(const QAbstractButton *option)
{
    const CategoryInfo &info = categoryInfo(m_category);
    for (const ChooserOption &entry : info.options) {
        // Matched by object name, so renaming an option in the form means renaming it in the table
        // too.
        if (option->objectName() == QLatin1String(entry.option))
            detailScreen(m_category)->openPage(QLatin1String(entry.page));
    }
}

void ChooserScreen::btn1Click()
{
    showScreen(mainScreen());
    hideScreen(this);
}
