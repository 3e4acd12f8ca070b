/*
 * Converts between twips and pixels at a given resolution, and finds the resolution of the screen
 * a widget is on.
 */
#include "terminal/shell/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace marvane {

int twipsToPixels(double twips, double dotsPerInch)
{
    // Rounds halves away from zero: 720 twips at 96 dpi gives 48 pixels.
    return int(std::lround(twips * dotsPerInch / TwipsPerInch));
}

double pixelsToTwips(double pixels, double dotsPerInch)
{
    // A resolution of 0 or less gives 0 instead of dividing by it.
    return dotsPerInch > 0 ? pixels * TwipsPerInch / dotsPerInch : 0;
}

double logicalDpi(const QWidget *widget)
{
    const QScreen *screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    // A missing screen falls back to 96 dpi.
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

} // namespace marvane
