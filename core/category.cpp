#include "category.h"

namespace {

// One row per category: category, heading, menu button, chooser, its options and their
// pages, detail screen, bill field, price holder, receipt heading, receipt place.
// clang-format off
const CategoryTable table = {{
    {Category::Hairstyles, "Прически", "btn3", "Form2", {{{"rb1", "ts1"}, {"rb2", "ts2"}, {"rb3", "ts3"}}},
     "Form3", "edt1", "HairPrice", "Прическа", 0},
    // The second option ("Французский ") opens the third page ("французский"), the third
    // option the second page: each opens the page of its own kind.
    {Category::Manicure, "Маникюр", "btn4", "Form4", {{{"rb1", "ts1"}, {"rb2", "ts3"}, {"rb3", "ts2"}}},
     "Form5", "edt2", "ManicurePrice", "Маникюр", 1},
    {Category::Massage, "Массаж", "btn5", "Form6", {{{"rb1", "ts1"}, {"rb2", "ts2"}, {"rb3", "ts3"}}},
     "Form7", "edt3", "MassagePrice", "Массаж", 3},
    {Category::Cosmetology, "Косметология", "btn6", "Form8", {{{"rb1", "ts1"}, {"rb2", "ts2"}, {"rb3", "ts3"}}},
     "Form9", "edt4", "CosmetologyPrice", "Косметология", 2},
}};
// clang-format on

} // namespace

const CategoryTable &categories()
{
    return table;
}

const CategoryInfo &categoryInfo(Category category)
{
    return table.at(static_cast<std::size_t>(category));
}
