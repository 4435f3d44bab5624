#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// The frame (borders and title bar) the window manager puts around a top-level window, in
// pixels on each side, as the window manager itself tells it (its frame extents). Nothing where
// no window manager frames the windows, where it does not tell, or where it has not told yet
// (it is then asked, for the next time).
std::optional<QMargins> windowManagerFrame(const QWidget *window);

// Asks the window manager for the window's frame without waiting for the answer, so that it
// is known by the window's first showing (the screens ask while start-up builds them).
void askForWindowManagerFrame(const QWidget *window);
