#pragma once

#include <QSize>
#include <QString>

class QLabel;

// The screens' pictures are decoded on worker threads while the screens are being built,
// a stretched one straight to the given size (an invalid size keeps the picture's own);
// a picture is placed in its label before any screen is shown and, at the latest, when
// start-up has built every screen.
void loadPictureLater(QLabel *label, const QString &picture, const QSize &size);
void placeLoadedPictures();
