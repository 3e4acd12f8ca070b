#pragma once
// Screen positions and sizes: the mouse cursor, twips and pixels, a window in the middle of
// its screen.

#include <QtGlobal>

class QWidget;

namespace marvane {

// Moves the window to the middle of its screen.
void CenterFormOnScreen(QWidget &window);

// The mouse cursor's position in pixels: in the window's client coordinates, or on the screen
// when window is null.
qint32 CursorX(const QWidget *window);
qint32 CursorY(const QWidget *window);

// A length in twips as pixels, at the primary screen's horizontal and vertical resolution.
float TwipsToPixelsX(float twips);
float TwipsToPixelsY(float twips);

} // namespace marvane
