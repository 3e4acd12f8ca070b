// How the default arrangement shares the main window's room between the pane groups, and how a
// layout saved in another room is scaled to this one.

#include "terminal/app/pane_room.h"

#include <gtest/gtest.h>

using namespace marvane;

TEST(PaneRoom, NeedsFirstThenSharesAndShrinksInProportion)
{
    const PaneNeeds needs{500, 150, 200, 250};
    // Room beyond the needs: the left group a quarter of the extra width, the Market Watch the
    // rest (two separators across); each bottom group a quarter of the extra height, the top row
    // the rest.
    PaneRoom r = sharePaneRoom({1504, 908}, needs, 4);
    EXPECT_EQ(r.orderPanesWidth, 500 + 124);
    EXPECT_EQ(r.marketWatchWidth, 1496 - 624);
    EXPECT_EQ(r.accountsHeight, 200 + 75);
    EXPECT_EQ(r.tradeHeight, 250 + 75);
    EXPECT_EQ(r.topHeight, 900 - 275 - 325);

    // Too little room: every group gives up the same share of its need, nothing goes negative.
    r = sharePaneRoom({504, 308}, needs, 4);
    EXPECT_EQ(r.orderPanesWidth, 248);
    EXPECT_EQ(r.marketWatchWidth, 248);
    EXPECT_EQ(r.accountsHeight, 200 * 300 / 600);
    EXPECT_EQ(r.tradeHeight, 250 * 300 / 600);
    EXPECT_EQ(r.topHeight, 300 - 100 - 125);
}

TEST(PaneRoom, ASavedLayoutKeepsItsSharesAboveTheNeeds)
{
    const PaneNeeds needs{500, 150, 200, 250};
    const PaneRoom saved{600, 900, 600, 200, 300}; // across 2:3, down 6:2:3
    const struct
    {
        QSize room;
        PaneRoom expected;
    } cases[] = {
        // Room for the shares: each keeps its proportion (two separators each way).
        {{2008, 1108}, {800, 1200, 600, 200, 300}},
        // A group that would fall below its need takes it, and the others share the rest in
        // their proportions.
        {{1108, 1108}, {500, 600, 600, 200, 300}},
        {{1008, 758}, {500, 500, 300, 200, 250}},
        // Too little room for the needs: each gives up the same share of its need.
        {{504, 308}, {248, 248, 75, 100, 125}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.room.width() << "x" << c.room.height());
        const PaneRoom r = scalePaneRoom(c.room, saved, needs, 4);
        EXPECT_EQ(r.orderPanesWidth, c.expected.orderPanesWidth);
        EXPECT_EQ(r.marketWatchWidth, c.expected.marketWatchWidth);
        EXPECT_EQ(r.topHeight, c.expected.topHeight);
        EXPECT_EQ(r.accountsHeight, c.expected.accountsHeight);
        EXPECT_EQ(r.tradeHeight, c.expected.tradeHeight);
    }
}
