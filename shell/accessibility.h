#pragma once

// Names the controls of every screen for screen readers from what the screens show, once
// the screens are built; nothing visible changes. A button reads as its caption and a text
// label as its text (the toolkit's own names); on top of that:
// - a service's price option reads as its service and price, its picture as the service
//   (the catalogue's detail screens);
// - an entry field reads as the text label on its left, or above it (the bill's fields);
// - the pictures, the buttons that show only a picture, the receipt's text box and the
//   price list's grid read as what they show, from one table here;
// - the price list's indicator column reads as the rows ("Строка 2, текущая"), and the
//   toolkit's own parts that come named in English (the tab rows' scroll arrows, the scroll
//   bars) read in Russian.
// The clickable pictures are buttons with a press action of their own (widgets.h).
void describeScreens();
