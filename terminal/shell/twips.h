#pragma once
// Twips: 1440 to the inch, at the screen's logical resolution. Layout rules are written in
// twips and converted once, where a widget is placed.

class QWidget;

namespace marvane {

constexpr int TwipsPerInch = 1440;

int twipsToPixels(double twips, double dotsPerInch);
double pixelsToTwips(double pixels, double dotsPerInch);
// The logical resolution of the screen the widget is on (of the primary screen without one).
double logicalDpi(const QWidget *widget = nullptr);

} // namespace marvane
