// Column widths as percentages of a list's width, as pure twips rules.

#include "terminal/shell/column_widths.h"

#include <gtest/gtest.h>

using namespace marvane;

TEST(ColumnWidths, RulesInTwips)
{
    const struct
    {
        double list;
        QList<double> current;
        QString widths;
        QList<double> result;
    } cases[] = {
        {300, {100, 100, 100}, "20,12,67", {100, 100, 100}}, // a narrow list keeps its widths
        {10000, {1, 1, 1}, "20,12,67", {2000, 1200, 6700}},
        {10000, {1, 1, 1}, "20,12", {2000, 1200, 1}},        // no item: the column stays
        {1000, {1, 1, 1, 1}, "", {200, 200, 200, 200}},      // width / columns - 50
        {1000, {1, 1}, "25%,x", {250, 0}},                   // the leading number of an item
    };
    for (const auto &entry : cases)
        EXPECT_EQ(columnWidthsFor(entry.list, entry.current, entry.widths), entry.result) << entry.widths.toStdString();

    EXPECT_EQ(columnWidthsText(1000, {250, 750}), "25,75");
    EXPECT_EQ(columnWidthsFor(1000, {1, 1}, columnWidthsText(1000, {250, 750})), (QList<double>{250, 750}));
    EXPECT_EQ(columnWidthsText(1000, {}), "");
}
