#include "terminal/app/pane_room.h"

#include <algorithm>

namespace marvane {

namespace {

// A need and its share of what is left beyond all needs; when nothing is left, the needs
// shrink in proportion to fit `total`.
int share(int need, int allNeeds, int total, double part)
{
    if (allNeeds <= 0)
        return 0;
    if (total < allNeeds)
        return need * total / allNeeds;
    return need + int((total - allNeeds) * part);
}

} // namespace

PaneRoom sharePaneRoom(QSize room, const PaneNeeds &needs, int separator)
{
    PaneRoom r;
    // Across, the client area between the sides takes no width but has a separator on each side.
    const int width = std::max(0, room.width() - 2 * separator);
    // The Market Watch needs as much as the order panes at least.
    const int acrossNeeds = 2 * needs.orderPanesWidth;
    r.orderPanesWidth = share(needs.orderPanesWidth, acrossNeeds, width, 0.25);
    r.marketWatchWidth = width - r.orderPanesWidth;

    const int height = std::max(0, room.height() - 2 * separator);
    const int downNeeds = needs.accountsHeight + needs.tradeHeight + needs.topHeight;
    r.accountsHeight = share(needs.accountsHeight, downNeeds, height, 0.25);
    r.tradeHeight = share(needs.tradeHeight, downNeeds, height, 0.25);
    r.topHeight = height - r.accountsHeight - r.tradeHeight;
    return r;
}

} // namespace marvane
