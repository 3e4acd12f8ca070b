#pragma once
// The resize rules of the Trade and close-positions panes, in twips, apart from any widget:
// each takes the sizes it needs and answers the new ones.

#include <array>
#include <optional>

namespace marvane {

struct TwipsRect
{
    double left = 0, top = 0, width = 0, height = 0;
    double bottom() const { return top + height; }
    friend bool operator==(const TwipsRect &, const TwipsRect &) = default;
};

// The Trade pane's summary band, its close label and check box, and the list below them.
struct TradePaneLayout
{
    TwipsRect summaryBack{0, 0, 10635, 375};
    TwipsRect summary{120, 60, 10395, 195};
    TwipsRect closeLabel{480, 475, 1740, 195};
    TwipsRect checkAll{120, 445, 210, 255};
    TwipsRect list{0, 770, 10635, 2000};
    friend bool operator==(const TradePaneLayout &, const TradePaneLayout &) = default;
};

// The list takes the inner width; the summary the list's width less 500 (when wider than
// 500); the band the summary's height and 100; the label and box go 100 and 70 below the band,
// the list 100 below the label, down to the bottom unless that would be negative.
TradePaneLayout resizeTradePane(TradePaneLayout layout, double innerWidth, double innerHeight);

struct GridSize
{
    double width = 0, height = 0;
    friend bool operator==(const GridSize &, const GridSize &) = default;
};

// The close grid follows the pane only while the pane is wider than 15 % of the main window:
// the inner width less 205 and the inner height less 30 and the grid's top, each when positive.
GridSize resizeClosePosGrid(GridSize grid, double gridTop, double paneWidth, double innerWidth, double innerHeight,
                            double mainWindowWidth);
// The widths of columns 0 to 3 of a grid wider than 2500: 15, 40, 10 and 35 percent, whole
// twips; none for a narrower grid, which keeps its widths.
std::optional<std::array<double, 4>> closePosColumnWidths(double gridWidth);
// The same percentages of any width, in whole twips.
std::array<double, 4> closePosColumnShares(double width);

// The close grid's column widths in pixels, kept inside the viewport where they can be: each
// column takes its share but at least what its caption and texts need. When the viewport is too
// narrow for that, the columns give back what they hold beyond their need, the descriptions
// (column 1) first, and then the descriptions give way down to descriptionFloor, so that the
// Action column stays in view. Only a viewport narrower than that leaves the grid to scroll
// sideways.
std::array<int, 4> fitClosePosColumns(std::array<int, 4> shares, const std::array<int, 4> &needed,
                                      int descriptionFloor, int viewportWidth);

} // namespace marvane
