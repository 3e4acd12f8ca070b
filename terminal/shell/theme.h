#pragma once
// The terminal's look: the Fusion style with a dark palette.

class QApplication;

namespace marvane {

void applyDarkTheme(QApplication &app);

} // namespace marvane
