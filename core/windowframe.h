#pragma once

#include <QMargins>

#include <optional>

class QWidget;

// The frame (borders and title bar) the window manager puts around a top-level window, in
// pixels on each side, as the window manager itself tells it (its frame extents); asked for
// before the window is first shown where it is not known yet. Nothing where no window
// manager frames the windows, or where it does not tell.
std::optional<QMargins> windowManagerFrame(const QWidget *window);
