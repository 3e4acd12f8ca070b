// A session replayed from the server's rows (built with the row builders): the figures each
// account ends with, and how often each was reported.

#include "engine_fixture.h"

#include <map>

namespace kestro::test {
namespace {

using Replay = EngineFixture;

TEST_F(Replay, RecordedSessionGivesTheExpectedFiguresPerAccount)
{
    // Client 3 trades at a 2-pip spread; client 4 at 3 pips with a commission of 5 a lot on
    // EURUSD, charged when deals open (so it stays out of the floating result).
    addTrader(3);
    addClient(4, paramList({{USD, QStringLiteral("3")}, {EURUSD, QStringLiteral("3"), 5},
                            {GBPUSD, QStringLiteral("3")}, {AUDUSD, QStringLiteral("3")}}));
    addAccount(3, 10);
    addAccount(4, 20);
    ASSERT_TRUE(engine.AddNewAccount(4, 21, 1, 0, 0, 500, 0, 10000, 100, 0, 0, 0, false, true, true));

    const auto pos = [&](qint32 c, qint32 a, const QString &row) { engine.DefineOpenPosRow(c, a, 0, row); };
    pos(3, 10, posRow(100, EURUSD, 2, 1.1000, BuyType));
    pos(3, 10, posRow(101, GBPUSD, 1, 1.3010, SellType));
    pos(4, 20, posRow(200, EURUSD, 1, 1.1000, SellType));
    pos(4, 21, posRow(210, AUDUSD, 3, 0.6500, BuyType));
    engine.DefineOrder(3, 10, orderRow(1, EURUSD, QStringLiteral("SL"), 100, 1.09, 1.09, -1, SellType));
    tick(EURUSD, 1.1040, 1.1042);
    tick(GBPUSD, 1.3000, 1.3003);
    pos(3, 10, posRow(100, EURUSD, 1, 1.1010, BuyType)); // partly closed
    engine.UpdateAccountSummaries(4, 21, 0, -300, 100, 5000, 0, 0, false, 0);
    tick(AUDUSD, 0.6480, 0.6482);
    engine.DefineOpenPosRow(3, 10, 101, QString()); // closed
    tick(EURUSD, 1.1060, 1.1062);

    std::map<qint32, Figures> last;
    std::map<qint32, int> reports;
    for (const Figures &f : updates) {
        last[f.accountId] = f;
        ++reports[f.accountId];
    }
    EXPECT_EQ(reports, (std::map<qint32, int>{{10, 7}, {20, 3}, {21, 3}}));

    struct Expected
    {
        qint32 accountId;
        double floating, balance, credit, equity, marginRequirement, marginLevel, effectiveMargin;
        qint32 positions;
    };
    const Expected expected[] = {
        // Buy 1 at 1.1010, bid 1.1060.
        {10, 500, 10000, 100, 10600, 500, 10600.0 / 500, 10600, 1},
        // Sell 1 at 1.1000, client ask 1.1060 + 3 pips.
        {20, -630, 10000, 100, 9470, 500, 9470.0 / 500, 10600, 1},
        // Margin account: buy 3 at 0.6500, bid 0.6480; its effective margin counts the loss.
        {21, -600, 5100, 0, 4500, -300, 4500.0 / 300, 4200, 1},
    };
    for (const Expected &e : expected) {
        SCOPED_TRACE(e.accountId);
        const Figures &f = last[e.accountId];
        EXPECT_DOUBLE_EQ(f.floating, e.floating);
        EXPECT_DOUBLE_EQ(f.balance, e.balance);
        EXPECT_DOUBLE_EQ(f.credit, e.credit);
        EXPECT_DOUBLE_EQ(f.equity, e.equity);
        EXPECT_DOUBLE_EQ(f.marginRequirement, e.marginRequirement);
        EXPECT_DOUBLE_EQ(f.marginLevel, e.marginLevel);
        EXPECT_DOUBLE_EQ(f.effectiveMargin, e.effectiveMargin);
        EXPECT_EQ(f.openPositions, e.positions);
    }
    EXPECT_EQ(holders(EURUSD), (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
    EXPECT_TRUE(holders(GBPUSD).isEmpty());
    EXPECT_EQ(engine.Account(3, 10)->Orders()->Count(), 1) << "a partial close keeps the stop-loss";
}

} // namespace
} // namespace kestro::test
