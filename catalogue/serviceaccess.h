#pragma once

class QString;
class QWidget;

// Names every service of a detail screen for screen readers, from what the screen shows:
// its price option reads as the service and its price ("Омбре, 1200 тг"), with the
// duration as its description, and its picture as the service's name. Nothing visible
// changes.
//
// A service is found on its tab page by the layout every service shares: the name label
// stands above the duration label, which stands above the price option; the picture lies
// beside them (or, for cosmetology, above them), nearer to the name label than any other.
void nameServices(QWidget *detailScreen);

// A label's text as one line: its line breaks and runs of spaces made one space, the ends
// trimmed ("    Укладка\r\n длинных волос" reads "Укладка длинных волос").
QString spokenText(const QString &text);
