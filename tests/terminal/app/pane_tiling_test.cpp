// How a restored layout's panes share the room, whatever their arrangement: the saved shares
// kept, each group raised to its need, what lies between the groups untouched.

#include "terminal/app/pane_room.h"
#include "terminal/app/pane_tiling.h"

#include <gtest/gtest.h>

using namespace marvane;

namespace {

enum Id { Orders = 1, Watch, Accounts, Trade, Journal };

// The default arrangement's groups in a room, separators of 4 (two across, one each side of the
// client area, which takes no width): the order panes and the Market Watch side by side on top,
// the Accounts List and the Trade group below. Where they are now does not count, only how
// they lie; the saved sizes and the needs do.
QList<TiledPane> defaultArrangement(QSize room, const PaneRoom &saved, const PaneNeeds &needs)
{
    const int w = room.width(), h = room.height();
    const int left = (w - 8) / 2, row = (h - 8) / 3;
    return {
        {Orders, QRect(0, 0, left, row), QSize(saved.orderPanesWidth, saved.topHeight),
         QSize(needs.orderPanesWidth, needs.topHeight)},
        {Watch, QRect(left + 8, 0, w - 8 - left, row), QSize(saved.marketWatchWidth, saved.topHeight),
         QSize(needs.orderPanesWidth, needs.topHeight)},
        {Accounts, QRect(0, row + 4, w, row), QSize(w, saved.accountsHeight), QSize(0, needs.accountsHeight)},
        {Trade, QRect(0, 2 * row + 8, w, h - 2 * row - 8), QSize(w, saved.tradeHeight), QSize(0, needs.tradeHeight)},
    };
}

} // namespace

TEST(PaneTiling, ASavedLayoutKeepsItsSharesAboveTheNeeds)
{
    const PaneNeeds needs{500, 150, 200, 250};
    const PaneRoom saved{600, 900, 600, 200, 300}; // across 2:3, down 6:2:3
    const struct
    {
        QSize room;
        PaneRoom expected;
    } cases[] = {
        // Room for the shares: each keeps its proportion.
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
        const auto sizes = tilePanes(defaultArrangement(c.room, saved, needs));
        ASSERT_TRUE(sizes.has_value());
        const PaneRoom &r = c.expected;
        EXPECT_EQ(sizes->value(Orders), QSize(r.orderPanesWidth, r.topHeight));
        EXPECT_EQ(sizes->value(Watch), QSize(r.marketWatchWidth, r.topHeight));
        EXPECT_EQ(sizes->value(Accounts), QSize(c.room.width(), r.accountsHeight));
        EXPECT_EQ(sizes->value(Trade), QSize(c.room.width(), r.tradeHeight));
    }
}

TEST(PaneTiling, EveryArrangementRaisesEachGroupToItsNeed)
{
    // The Market Watch a tab of the order panes, their group across the top, its row dragged
    // small where it was saved: it takes its need, the two rows below share the rest 1:1.
    const QList<TiledPane> tabbedOnTop{
        {Orders, QRect(0, 0, 1000, 400), QSize(1000, 100), QSize(500, 300)},
        {Accounts, QRect(0, 404, 1000, 140), QSize(1000, 300), QSize(0, 150)},
        {Trade, QRect(0, 548, 1000, 152), QSize(1000, 300), QSize(0, 150)},
    };
    auto sizes = tilePanes(tabbedOnTop);
    ASSERT_TRUE(sizes.has_value());
    EXPECT_EQ(sizes->value(Orders), QSize(1000, 300));
    EXPECT_EQ(sizes->value(Accounts), QSize(1000, 196));
    EXPECT_EQ(sizes->value(Trade), QSize(1000, 196));

    // The Journal moved beside the Trade group and saved narrow: it takes its need from the
    // Trade group's width, and both keep the bottom row's height, the Trade group's tab bar (8
    // below a pane that is 8 shorter) included.
    const QList<TiledPane> besideTrade{
        {Orders, QRect(0, 0, 596, 300), QSize(596, 300), QSize(400, 200)},
        {Watch, QRect(604, 0, 596, 300), QSize(596, 300), QSize(400, 200)},
        {Trade, QRect(0, 304, 800, 296), QSize(1100, 296), QSize(400, 100)},
        {Journal, QRect(804, 304, 396, 288), QSize(96, 288), QSize(400, 92)},
    };
    sizes = tilePanes(besideTrade);
    ASSERT_TRUE(sizes.has_value());
    EXPECT_EQ(sizes->value(Trade), QSize(796, 296));
    EXPECT_EQ(sizes->value(Journal), QSize(400, 288));
    EXPECT_EQ(sizes->value(Orders), QSize(596, 300));

    // Places that overlap are no tiling: nothing to share.
    EXPECT_FALSE(tilePanes({{Orders, QRect(0, 0, 500, 300), {}, {}}, {Watch, QRect(400, 200, 500, 300), {}, {}}}));
    EXPECT_TRUE(tilePanes({}).value().isEmpty());
}
