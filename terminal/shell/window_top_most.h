#pragma once
// Keeps a window above all others, or takes it out of that band, and shows it where it is and
// at the size it has.

#include <QWidget>

namespace marvane {

void SetWindowTopMost(QWidget &window, bool topMost);
// By window handle; a handle of no window of this program is ignored.
void SetWindowTopMost(WId handle, bool topMost);

} // namespace marvane
