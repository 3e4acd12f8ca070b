// How the default arrangement shares the main window's room between the pane groups.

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
