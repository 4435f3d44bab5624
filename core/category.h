#pragma once

// The salon's four service categories. Each has a chooser screen, a detail screen whose
// checked price options the receipt lists, a price holder and an amount field on the bill.
enum class Category { Hairstyles, Manicure, Massage, Cosmetology };
