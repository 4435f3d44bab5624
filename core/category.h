#pragma once

#include <QtGlobal>

// The salon's four service categories. Each has a chooser screen, a detail screen whose
// checked price options the receipt lists, a price holder and an amount field on the bill.
enum class Category { Hairstyles, Manicure, Massage, Cosmetology };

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
