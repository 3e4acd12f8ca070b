// One price tick for 500 sessions: every handler writes at once, and the lists announce their
// changes once, at the end of the batch, where the entry-order conditions are recomputed once.

#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/shell/box_helpers.h"
#include "tests/terminal/panes/entry_order_probe.h"
#include "tests/terminal/trading/trading_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using testsupport::FakeClientApi;

TEST(PriceWave, FiveHundredSessionsAnnounceOncePerList)
{
    testsupport::TradingFixture f;
    constexpr qint32 SymbolId = 11;
    ReportModel &trade = f.t->frmTrade().lvwOpenPos;
    ReportModel &net = f.t->frmNetTrade().lvwNetPos;
    ReportModel &watch = f.t->frmMW().lvmw;
    std::vector<std::pair<FakeClientApi *, std::vector<orbiton::COOpenPosition>>> wave;
    for (qint32 i = 0; i < 500; ++i) {
        const qint32 account = 1000 + i;
        auto session = f.clients().Add("10.0.0.1", 4000, QStringLiteral("u%1").arg(account), "pw", false, account, "");
        FakeClientApi &api = f.fakeOf(*session);
        api.logedOn = true;
        api.addSymbol(SymbolId, "EURUSD", 1.2, 1.3);
        f.accounts().setText(f.accounts().position(QStringLiteral("C%1").arg(session->key())), 2, "Connected");
        std::vector<orbiton::COOpenPosition> positions;
        for (qint32 k = 0; k < 2; ++k) {
            const qint32 ticket = account * 10 + k;
            positions.push_back(api.addPosition(ticket, kestro::BuyType, 1, 1.1, SymbolId));
            trade.add(QStringLiteral("T%1").arg(ticket), QString::number(ticket));
            f.t->NetPos().PositionAdded(api.SymbolByID(SymbolId), 1, 1, 1.1, 0, 0, 0, account);
        }
        wave.emplace_back(&api, std::move(positions));
    }
    ASSERT_EQ(net.count(), 501); // an account row each and the total row
    // One account's profit so far, which the total row's sum must hold after the wave.
    f.t->NetPos().ProfitChanged(wave.front().first->SymbolByID(SymbolId), 1, 12.5, 1000);
    watch.add(QStringLiteral("S%1").arg(SymbolId), "EURUSD");
    // The entry pane shows the wave's symbol: its labels follow the wave.
    f.t->frmlimitorder().cblimitordersymbols.addItem("EURUSD");
    SelectComboItem(f.t->frmlimitorder().cblimitordersymbols, "EURUSD");
    f.t->refresh().runBatch();
    ASSERT_EQ(f.t->frmlimitorder().cblimitordersymbols.currentText(), "EURUSD");
    const int conditionsBefore = EntryOrderProbe::conditionRuns(f.t->frmlimitorder());

    QSignalSpy tradeChanges(&trade, &QAbstractItemModel::dataChanged);
    QSignalSpy netChanges(&net, &QAbstractItemModel::dataChanged);
    QSignalSpy watchChanges(&watch, &QAbstractItemModel::dataChanged);
    const orbiton::COSymbol ticked = *wave.front().first->SymbolByID(SymbolId);
    for (auto &[api, positions] : wave) {
        api->raise().SymbolPricesChanged(ticked);
        for (const auto &pos : positions)
            api->raise().PosFloatingPLChanged(pos);
    }
    EXPECT_EQ(tradeChanges.count() + netChanges.count() + watchChanges.count(), 0);
    EXPECT_FALSE(trade.text(1, 12).isEmpty()); // written at once

    f.t->refresh().runBatch();
    EXPECT_EQ(tradeChanges.count(), 1);
    EXPECT_EQ(netChanges.count(), 1);
    EXPECT_EQ(watchChanges.count(), 1);
    EXPECT_EQ(EntryOrderProbe::conditionRuns(f.t->frmlimitorder()), conditionsBefore + 1);
    // The total row was summed at the end of the batch, before the list announced.
    const int total = f.t->NetPos().NetPositionListItem(SymbolId, 1, CNetPos::TotalRow);
    EXPECT_EQ(net.text(total, 9), "12.50");

    // Another symbol's price recomputes them too (they depend on the listed accounts), once.
    const orbiton::COSymbol other = wave.front().first->addSymbol(12, "GBPUSD", 1.5, 1.6);
    for (auto &[api, positions] : wave)
        api->raise().SymbolPricesChanged(other);
    f.t->refresh().runBatch();
    EXPECT_EQ(EntryOrderProbe::conditionRuns(f.t->frmlimitorder()), conditionsBefore + 2);
}

} // namespace
