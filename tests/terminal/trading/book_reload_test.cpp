// A session's book reaches the terminal twice at a login: each position as it comes, then the
// whole book loaded, which replaces the account's rows. The Trade and Net Trade lists end in
// the order and with the figures that replacing one row after the other gives, also when the
// books of several accounts load in one batch.

#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/shell/row_keys.h"
#include "tests/terminal/trading/trading_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace marvane;
using testsupport::FakeClientApi;

namespace {

constexpr qint32 EURUSD = 1;
constexpr qint32 GBPUSD = 2;
constexpr qint32 Buy = 1;
constexpr qint32 Sell = -1;

struct NetRow
{
    qint32 symbol;
    qint32 side;
    qint32 account; // CNetPos::TotalRow for a total row
    const char *amount;
};

struct BookReloadFixture : testsupport::TradingFixture
{
    ReportModel &trade() { return t->frmTrade().lvwOpenPos; }
    ReportModel &net() { return t->frmNetTrade().lvwNetPos; }

    QStringList tradeKeys()
    {
        QStringList keys;
        for (int row = 1; row <= trade().count(); ++row)
            keys << trade().key(row);
        return keys;
    }

    // The net rows from the top, each found through the net positions' own index.
    void expectNetRows(const std::vector<NetRow> &expected)
    {
        ASSERT_EQ(net().count(), int(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            const NetRow &e = expected[i];
            SCOPED_TRACE(testing::Message() << "net row " << i + 1);
            EXPECT_EQ(t->NetPos().NetPositionListItem(e.symbol, e.side, e.account), int(i) + 1);
            EXPECT_EQ(net().text(int(i) + 1, frmNetTrade::AmountColumn), e.amount);
        }
    }
};

} // namespace

TEST(BookReload, ReplacedRowsKeepTheOrderOfOneReplacementAfterTheOther)
{
    constexpr qint32 Total = CNetPos::TotalRow;
    const struct
    {
        const char *name;
        std::vector<qint32> reloaded; // accounts whose book loads, in this order, in one batch
        QStringList trade;
        std::vector<NetRow> net;
    } cases[] = {
        {"nothing reloads",
         {},
         {"T1", "T2", "T3", "T4", "T5"},
         {{EURUSD, Buy, 71, "3"}, {EURUSD, Buy, Total, "4"}, {GBPUSD, Sell, 71, "1"}, {GBPUSD, Sell, Total, "2"},
          {EURUSD, Buy, 72, "1"}, {GBPUSD, Sell, 72, "1"}}},
        // Each of 71's rows goes to the end in book order; its GBPUSD net row empties on the way
        // out and comes back last, while its EURUSD row (two positions) stays where it was.
        {"one account's book",
         {71},
         {"T3", "T5", "T1", "T2", "T4"},
         {{EURUSD, Buy, 71, "3"}, {EURUSD, Buy, Total, "4"}, {GBPUSD, Sell, Total, "2"}, {EURUSD, Buy, 72, "1"},
          {GBPUSD, Sell, 72, "1"}, {GBPUSD, Sell, 71, "1"}}},
        {"two books in one batch",
         {71, 72},
         {"T1", "T2", "T4", "T3", "T5"},
         {{EURUSD, Buy, 71, "3"}, {EURUSD, Buy, Total, "4"}, {GBPUSD, Sell, Total, "2"}, {GBPUSD, Sell, 71, "1"},
          {EURUSD, Buy, 72, "1"}, {GBPUSD, Sell, 72, "1"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BookReloadFixture f;
        auto first = f.connect(71, 100, 100, {"EURUSD", "GBPUSD"});
        auto second = f.connect(72, 100, 100, {"EURUSD", "GBPUSD"});
        FakeClientApi &a = f.fakeOf(*first);
        FakeClientApi &b = f.fakeOf(*second);
        // The positions as they come, the two accounts interleaved.
        a.raise().NewOpenPosition(a.addPosition(1, kestro::BuyType, 1, 1.1, EURUSD));
        a.raise().NewOpenPosition(a.addPosition(2, kestro::SellType, 1, 1.3, GBPUSD));
        b.raise().NewOpenPosition(b.addPosition(3, kestro::BuyType, 1, 1.1, EURUSD));
        a.raise().NewOpenPosition(a.addPosition(4, kestro::BuyType, 2, 1.1, EURUSD));
        b.raise().NewOpenPosition(b.addPosition(5, kestro::SellType, 1, 1.3, GBPUSD));
        f.t->refresh().runBatch();

        QSignalSpy tradeResets(&f.trade(), &QAbstractItemModel::modelReset);
        QSignalSpy netResets(&f.net(), &QAbstractItemModel::modelReset);
        for (const qint32 account : c.reloaded)
            (account == 71 ? a : b).raise().OpenPositionsLoaded();
        EXPECT_EQ(f.tradeKeys(), c.trade);
        f.expectNetRows(c.net);
        for (int row = 1; row <= f.trade().count(); ++row)
            EXPECT_EQ(f.trade().text(row), c.trade[row - 1].mid(1)); // the ticket, numbered anew

        // The views take the batch's books as one reset.
        f.t->refresh().runBatch();
        const int resets = c.reloaded.empty() ? 0 : 1;
        EXPECT_EQ(tradeResets.count(), resets);
        EXPECT_EQ(netResets.count(), resets);
        EXPECT_FALSE(f.net().loading());
        f.expectNetRows(c.net);
    }
}
