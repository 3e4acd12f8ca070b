#include "terminal/app/pane_tiling.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace marvane {

namespace {

// A group of panes between two cuts: one pane, or parts that follow one another along `along`.
struct Tile
{
    QRect box;
    Qt::Orientation along = Qt::Horizontal;
    std::vector<Tile> parts; // none for a pane
    qsizetype pane = -1;
};

int start(Qt::Orientation o, const QRect &r) { return o == Qt::Horizontal ? r.x() : r.y(); }
int extent(Qt::Orientation o, const QRect &r) { return o == Qt::Horizontal ? r.width() : r.height(); }
int extent(Qt::Orientation o, QSize s) { return o == Qt::Horizontal ? s.width() : s.height(); }

// The runs of panes that no cut across `along` separates, in order along it.
std::vector<std::vector<qsizetype>> runs(const QList<TiledPane> &panes, std::vector<qsizetype> members,
                                         Qt::Orientation along)
{
    std::sort(members.begin(), members.end(), [&](qsizetype a, qsizetype b) {
        return start(along, panes[a].place) < start(along, panes[b].place);
    });
    std::vector<std::vector<qsizetype>> found;
    int end = 0; // where the run so far ends
    for (qsizetype member : members) {
        const QRect &place = panes[member].place;
        if (found.empty() || start(along, place) >= end) {
            found.emplace_back();
            end = start(along, place);
        }
        found.back().push_back(member);
        end = std::max(end, start(along, place) + extent(along, place));
    }
    return found;
}

// The cuts between the panes, rows before columns (the bottom panes span the window's width);
// none when no cut separates panes that are not one.
std::optional<Tile> tileOf(const QList<TiledPane> &panes, const std::vector<qsizetype> &members)
{
    Tile tile;
    for (qsizetype member : members)
        tile.box |= panes[member].place;
    if (members.size() == 1) {
        tile.pane = members.front();
        return tile;
    }
    for (Qt::Orientation along : {Qt::Vertical, Qt::Horizontal}) {
        const std::vector<std::vector<qsizetype>> found = runs(panes, members, along);
        if (found.size() < 2)
            continue;
        tile.along = along;
        for (const std::vector<qsizetype> &run : found) {
            std::optional<Tile> part = tileOf(panes, run);
            if (!part)
                return std::nullopt;
            tile.parts.push_back(std::move(*part));
        }
        return tile;
    }
    return std::nullopt;
}

// What lies between the parts along the tile: separators, the client area, a tab bar.
int between(const Tile &tile, Qt::Orientation o)
{
    return extent(o, tile.box) - std::accumulate(tile.parts.begin(), tile.parts.end(), 0, [o](int sum, const Tile &part) {
               return sum + extent(o, part.box);
           });
}

// A tile's size along o measured by `size` on its panes: the parts' sum and what lies between
// them along the tile, the largest part with what lies beside it across.
template <typename Size>
int measure(const Tile &tile, Qt::Orientation o, const Size &size)
{
    if (tile.pane >= 0)
        return size(tile.pane);
    if (tile.along == o) {
        int sum = between(tile, o);
        for (const Tile &part : tile.parts)
            sum += measure(part, o, size);
        return sum;
    }
    int most = 0;
    for (const Tile &part : tile.parts)
        most = std::max(most, measure(part, o, size) + extent(o, tile.box) - extent(o, part.box));
    return most;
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

// Gives the tile `size` along o and shares it among its panes.
void assign(const QList<TiledPane> &panes, const Tile &tile, Qt::Orientation o, int size, QMap<int, QSize> &sizes)
{
    if (tile.pane >= 0) {
        QSize &result = sizes[panes[tile.pane].id];
        (o == Qt::Horizontal ? result.rwidth() : result.rheight()) = std::max(1, size);
        return;
    }
    if (tile.along != o) {
        for (const Tile &part : tile.parts)
            assign(panes, part, o, size - (extent(o, tile.box) - extent(o, part.box)), sizes);
        return;
    }
    std::vector<int> saved, needs;
    for (const Tile &part : tile.parts) {
        saved.push_back(measure(part, o, [&](qsizetype pane) { return extent(o, panes[pane].saved); }));
        needs.push_back(measure(part, o, [&](qsizetype pane) { return extent(o, panes[pane].need); }));
    }
    const std::vector<int> parts = shareInProportion(saved, needs, size - between(tile, o));
    for (size_t i = 0; i < parts.size(); ++i)
        assign(panes, tile.parts[i], o, parts[i], sizes);
}

} // namespace

std::optional<QMap<int, QSize>> tilePanes(const QList<TiledPane> &panes)
{
    if (panes.isEmpty())
        return QMap<int, QSize>();
    std::vector<qsizetype> all(size_t(panes.size()));
    std::iota(all.begin(), all.end(), 0);
    const std::optional<Tile> tile = tileOf(panes, all);
    if (!tile)
        return std::nullopt;
    QMap<int, QSize> sizes;
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical})
        assign(panes, *tile, o, extent(o, tile->box), sizes);
    return sizes;
}

} // namespace marvane
