#pragma once

#include <QtGlobal>

#include <array>

// The salon's four service categories, in the order of the bill's amount fields.
enum class Category { Hairstyles, Manicure, Massage, Cosmetology };

// A chooser's option and the tab page of the detail screen that it opens.
struct ChooserOption {
    const char *option;
    const char *page;
};

// What the program knows of a category, read by the catalogue (its chooser and detail
// screen, its price), the main menu, the bill (its amount field and their sum), the
// receipt, start-up and the screen-reader names. Screens and controls are named by their
// objectName.
struct CategoryInfo {
    Category category;
    // The category's name as its chooser's picture reads for screen readers.
    const char *heading;
    // The main menu's button that opens the chooser.
    const char *menuButton;
    const char *chooser;
    // The chooser's three options, each opening a tab page of the detail screen.
    std::array<ChooserOption, 3> options;
    const char *detail;
    // The bill's field that a back button of the detail screen writes the price into.
    const char *billField;
    // The name of the category's price (the price of the option checked last).
    const char *priceHolder;
    // The heading of the category's services on the receipt, and the receipt's place of it
    // (0 first).
    const char *receiptName;
    int receiptPlace;
};

// Every category, in the order of the enumeration.
using CategoryTable = std::array<CategoryInfo, 4>;
const CategoryTable &categories();
const CategoryInfo &categoryInfo(Category category);

// A screen that takes the categories' amounts: the bill, to which a detail screen's back
// button hands its category's price. The catalogue finds it among the screens, so that the
// catalogue and the bill, side by side above the foundation, need not link each other.
class AmountReceiver
{
public:
    // The category's amount field shows the value.
    virtual void setAmount(Category category, qint32 value) = 0;

protected:
    ~AmountReceiver() = default;
};
