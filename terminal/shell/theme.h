#pragma once
// The terminal's look: the Fusion style with a dark palette.

#include <QPalette>

class QApplication;

namespace marvane {

// The dark palette every window of the terminal is drawn with.
QPalette darkPalette();
void applyDarkTheme(QApplication &app);

} // namespace marvane
