#include "terminal/panes/pane_resize_rules.h"

#include <cmath>

namespace marvane {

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
    // Whole twips, halves to even.
    const auto part = [gridWidth](double percent) { return std::nearbyint(gridWidth * percent / 100); };
    return std::array<double, 4>{part(15), part(40), part(10), part(35)};
}

} // namespace marvane
