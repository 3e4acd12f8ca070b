/*
 * Computes pane geometry in twips with no widget involved. Each function takes the current layout
 * or size plus the sizes it needs and returns new values. A field whose condition fails keeps its
 * old value.
 */
#include "terminal/panes/pane_resize_rules.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace marvane {

// For example, an inner size of 12000 by 5000 gives a list width of 12000, a summary width of
// 11500 and a band height of 295. The label then sits at 395 and the box at 365, and the list top
// is 395 + 195 + 100 = 690, with a height of 4310. The band must be sized first, because the label
// and the list are placed from it.
TradePaneLayout resizeTradePane(TradePaneLayout layout, double innerWidth, double innerHeight)
{
    layout.list.width = innerWidth;
    if (layout.list.width > 500)
        layout.summary.width = layout.list.width - 500;
    layout.summaryBack.height = layout.summary.height + 100;
    layout.closeLabel.top = layout.summaryBack.bottom() + 100;
    layout.checkAll.top = layout.summaryBack.bottom() + 70;
    layout.list.top = layout.closeLabel.bottom() + 100;
    if (innerHeight - layout.list.top >= 0)
        layout.list.height = innerHeight - layout.list.top;
    return layout;
}

GridSize resizeClosePosGrid(GridSize grid, double gridTop, double paneWidth, double innerWidth, double innerHeight,
                            double mainWindowWidth)
{
    // A pane no wider than 15% of the main window leaves the grid as it was.
    if (mainWindowWidth * 0.15 < paneWidth) {
        if (innerWidth - 205 > 0)
            grid.width = innerWidth - 205;
        if (innerHeight - 30 - gridTop > 0)
            grid.height = innerHeight - 30 - gridTop;
    }
    return grid;
}

std::optional<std::array<double, 4>> closePosColumnWidths(double gridWidth)
{
    if (gridWidth <= 2500)
        return std::nullopt;
    return closePosColumnShares(gridWidth);
}

std::array<double, 4> closePosColumnShares(double width)
{
    // Whole twips, halves to even.
    const auto part = [width](double percent) { return std::nearbyint(width * percent / 100); };
    // For example, a width of 3000 gives 450, 1200, 300 and 1050.
    return {part(15), part(40), part(10), part(35)};
}

std::array<int, 4> fitClosePosColumns(std::array<int, 4> shares, const std::array<int, 4> &needed,
                                      int descriptionFloor, int viewportWidth)
{
    constexpr size_t Descriptions = 1;
    std::array<int, 4> widths{};
    for (size_t column = 0; column < widths.size(); ++column)
        widths[column] = std::max(shares[column], needed[column]);
    // A negative excess means the columns already fit; giveBack then takes nothing.
    int excess = std::accumulate(widths.begin(), widths.end(), 0) - viewportWidth;
    const auto giveBack = [&](size_t column, int floor) {
        const int given = std::clamp(widths[column] - floor, 0, std::max(excess, 0));
        widths[column] -= given;
        excess -= given;
    };
    // Columns 1, 3, 0 and 2 give back, in that order, down to their own needs. Only then does
    // column 1 go below its need, down to the floor. For example, widths 100, 400, 100 and 300 in
    // an 800 viewport with needs of 100, 200, 80 and 250 have an excess of 100, which column 1
    // gives back alone.
    for (size_t column : {Descriptions, size_t(3), size_t(0), size_t(2)})
        giveBack(column, needed[column]);
    giveBack(Descriptions, std::min(descriptionFloor, needed[Descriptions]));
    return widths;
}

} // namespace marvane
