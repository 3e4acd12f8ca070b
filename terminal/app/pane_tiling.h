#pragma once
// How the docked panes in view share the room between the main window's bars, whatever their
// arrangement (moved, tabbed or regrouped): the cuts between them are found from where they
// are, and the room along each cut is shared in the proportions the layout was saved with, each
// pane at least its need.

#include <QList>
#include <QMap>
#include <QRect>
#include <QSize>

#include <optional>

namespace marvane {

struct TiledPane
{
    int id = 0;
    QRect place; // where its group is now, its tabs included
    QSize saved; // its group's size in the proportions to keep
    QSize need;  // the least its group can be used at
};

// Each pane's new size (its group's, tabs included), filling the room the panes take now. Along
// every cut the parts keep the proportions of their saved sizes; a part that would fall below
// its need takes it from the others; a room too small for all needs shrinks each in proportion
// to its need. What lies between the parts (separators, a tab bar beside a shorter group) keeps
// its size. None when the places do not tile the room (two of them overlap).
std::optional<QMap<int, QSize>> tilePanes(const QList<TiledPane> &panes);

} // namespace marvane
