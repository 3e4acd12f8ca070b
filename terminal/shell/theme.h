#pragma once
// The terminal's look: the Fusion style with a dark palette, and a separator strip between
// docked panes wide enough to grab.

#include <QPalette>

class QApplication;

namespace marvane {

// The width of the strip between docked panes, where the mouse grabs the separator.
inline constexpr int dockSeparatorExtent = 8;

// The dark palette every window of the terminal is drawn with.
QPalette darkPalette();
void applyDarkTheme(QApplication &app);

} // namespace marvane
