#include "terminal/app/pane_room.h"

#include <algorithm>
#include <numeric>
#include <vector>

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

// `total` in proportion to `saved`, each part at least its floor: the parts that would fall
// below their floors take them, and the others share the rest in their saved proportions. When
// the floors do not fit, every part shrinks in proportion to its floor. The last part takes
// what rounding leaves.
std::vector<int> shareInProportion(const std::vector<int> &saved, const std::vector<int> &floors, int total)
{
    const size_t count = saved.size();
    std::vector<int> parts(count, 0);
    const int allFloors = std::accumulate(floors.begin(), floors.end(), 0);
    const int allSaved = std::accumulate(saved.begin(), saved.end(), 0);
    if (count == 0 || total <= 0)
        return parts;
    if (total < allFloors || allSaved <= 0) {
        const std::vector<int> &weights = allFloors > 0 ? floors : std::vector<int>(count, 1);
        const int allWeights = std::accumulate(weights.begin(), weights.end(), 0);
        for (size_t i = 0; i < count; ++i)
            parts[i] = int(qint64(weights[i]) * total / allWeights);
    } else {
        std::vector<bool> held(count, false); // at its floor
        for (bool changed = true; changed;) {
            changed = false;
            int free = total, freeSaved = 0;
            for (size_t i = 0; i < count; ++i) {
                if (held[i])
                    free -= floors[i];
                else
                    freeSaved += saved[i];
            }
            for (size_t i = 0; i < count; ++i) {
                if (held[i])
                    continue;
                parts[i] = freeSaved > 0 ? int(qint64(saved[i]) * free / freeSaved) : floors[i];
                if (parts[i] < floors[i]) {
                    held[i] = changed = true;
                    parts[i] = floors[i];
                }
            }
        }
    }
    parts.back() += total - std::accumulate(parts.begin(), parts.end(), 0);
    return parts;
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

PaneRoom scalePaneRoom(QSize room, const PaneRoom &saved, const PaneNeeds &needs, int separator)
{
    PaneRoom r;
    const std::vector<int> across =
        shareInProportion({saved.orderPanesWidth, saved.marketWatchWidth},
                          {needs.orderPanesWidth, needs.orderPanesWidth}, std::max(0, room.width() - 2 * separator));
    r.orderPanesWidth = across[0];
    r.marketWatchWidth = across[1];
    const std::vector<int> down =
        shareInProportion({saved.topHeight, saved.accountsHeight, saved.tradeHeight},
                          {needs.topHeight, needs.accountsHeight, needs.tradeHeight},
                          std::max(0, room.height() - 2 * separator));
    r.topHeight = down[0];
    r.accountsHeight = down[1];
    r.tradeHeight = down[2];
    return r;
}

} // namespace marvane
