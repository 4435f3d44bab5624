#pragma once

class QWidget;

// Shows a window that has not been on view yet, growing it from its centre to its full
// size over the given time, without activating it. Returns when the animation is over.
void animateWindowFromCentre(QWidget *window, int milliseconds);
