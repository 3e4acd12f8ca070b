#pragma once
// The items of the two order panes' distribution boxes, in list order (index 0, 1, 2).

#include <QStringList>

namespace marvane {

inline const QStringList &distributionTypes()
{
    static const QStringList items = {QStringLiteral("Distribute as equal parts"),
                                      QStringLiteral("Distribute by margin Ratio"),
                                      QStringLiteral("Distribute by equity Ratio")};
    return items;
}

} // namespace marvane
