#pragma once
// How the panes share the main window's room between its bars when the layout is the default
// one: no empty client area; each side takes what its panes need to show their controls and a
// few rows, and the room beyond that is shared out. A restored layout is shared out by
// tilePanes (pane_tiling.h) instead.

#include <QSize>

namespace marvane {

// What the default arrangement's groups need, in pixels.
struct PaneNeeds
{
    int orderPanesWidth = 0; // the New Position group on the left: its controls side by side
    int topHeight = 0;       // the order panes and the Market Watch: controls and a few rows
    int accountsHeight = 0;  // the Accounts List along the bottom: its header and six rows
    int tradeHeight = 0;     // the Trade group below it: its band, header and five rows
};

struct PaneRoom
{
    int orderPanesWidth = 0;
    int marketWatchWidth = 0;
    int topHeight = 0; // the order panes and the Market Watch
    int accountsHeight = 0;
    int tradeHeight = 0;
};

// Splits a room of that size (separators of `separator` pixels between the groups, two across:
// one each side of the client area, which takes no width). The left
// group takes its need and a quarter of the width beyond it, the Market Watch the rest; along
// the height the two bottom groups take their needs and a quarter each of what is beyond the
// three rows' needs, the top row the rest. A room too small for the needs takes from each in
// proportion.
PaneRoom sharePaneRoom(QSize room, const PaneNeeds &needs, int separator);

} // namespace marvane
