#pragma once

#include <QString>

class QLabel;

// The screens' stretched pictures are decoded on worker threads while the screens are
// being built, each straight to its label's bounds; a picture is placed in its label
// before any screen is shown and, at the latest, when start-up has built every screen.
void loadPictureLater(QLabel *label, const QString &picture);
void placeLoadedPictures();
