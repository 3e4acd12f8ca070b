/*
 * Converts design places in twips to pixel geometry at the given resolution, and caps caption
 * fonts at 8 points.
 */
#include "terminal/shell/design_places.h"

#include "terminal/shell/twips.h"

#include <QLabel>

#include <algorithm>

namespace marvane {

void placeAtDesign(QWidget &control, const DesignPlace &place, double dotsPerInch)
{
    const int width = twipsToPixels(place.width, dotsPerInch);
    // Only a QLabel is widened to its size hint; any other control takes the design width exactly,
    // even when narrower than its hint.
    control.setGeometry(twipsToPixels(place.left, dotsPerInch), twipsToPixels(place.top, dotsPerInch),
                        qobject_cast<QLabel *>(&control) ? std::max(width, control.sizeHint().width()) : width,
                        twipsToPixels(place.height, dotsPerInch));
}

void useCaptionFont(QLabel &caption)
{
    QFont small = caption.font();
    small.setPointSizeF(std::min(small.pointSizeF(), 8.0));
    caption.setFont(small);
}

} // namespace marvane
