// The total rows' Profit/Loss is the sum of the account rows': after any sequence of opens,
// closes, profit and price changes, once the batch has run, it equals the sum made anew from the
// rows.

#include "positions_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

using namespace positions;
using Col = frmNetTrade::Column;

TEST(NetRunningSums, EqualAFullSumAfterRandomOpensClosesAndPrices)
{
    Fixture f;
    const qint32 accounts[] = {1001, 1002, 1003, 1004};
    for (const qint32 account : accounts)
        f.session(account);
    const auto symbol = f.clients().Children().front()->ClientAPIF().SymbolByID(12);
    CNetPos &net = f.netPos();
    std::mt19937 random(54);
    std::uniform_real_distribution<double> money(-5000, 5000);
    std::uniform_int_distribution<int> pick(0, 3);
    std::uniform_int_distribution<int> step(0, 9);
    // Lots held per account and side, so that closes take out no more than is there.
    std::map<std::pair<qint32, qint32>, int> held;
    for (int i = 0; i < 3000; ++i) {
        const qint32 account = accounts[pick(random)];
        const qint32 side = pick(random) < 2 ? 1 : -1;
        int &lots = held[{account, side}];
        const int what = step(random);
        if (what < 3 || lots == 0) { // an open
            net.PositionAdded(symbol, side, 1, 1.2, money(random) / 100, money(random) / 100, money(random), account);
            ++lots;
        } else if (what < 5) { // a close
            net.PositionAdded(symbol, side, -1, 1.2, 0, 0, -money(random), account);
            --lots;
        } else if (what < 7) {
            net.ProfitChanged(symbol, side, money(random) / 7, account);
        } else { // a price: the account row's floating figure moves
            const int row = net.NetPositionListItem(symbol, side, account);
            ASSERT_NE(row, 0);
            net.AddAccountProfit(row, money(random) / 3, money(random) / 3);
        }
        f.t->refresh().runBatch();
        for (const qint32 side : {1, -1}) {
            const int total = net.NetPositionListItem(symbol, side, CNetPos::TotalRow);
            if (total == 0)
                continue;
            const double full = net.caluclate_profit("EURUSD", side == 1 ? "Buy" : "Sell");
            ASSERT_EQ(f.net().text(total, Col::ProfitColumn), f.t->StringValues().ToCurrencyVal(full, true)) << i;
        }
    }
}

} // namespace
