// The session's handlers of symbols, prices, positions and pending orders, requote reports,
// re-routes, the server's clock and its disconnect message.

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/shell_status_bar.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/frm_price_changed.h"
#include "terminal/sessions/m_general.h"
#include "terminal/shell/frm_msg_box.h"
#include "terminal/shell/shell_ids.h"
#include "tests/terminal/panes/entry_order_probe.h"
#include "tests/terminal/trading/trading_fixture.h"
#include "trading/model/client_param.h"
#include "trading/model/symbol.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using testsupport::FakeClientApi;

// The colours the lists give a price that rose (green) and one that fell (red), compared with the
// price the cell held before.
const QColor Rose(0, 160, 0);
const QColor Fell(255, 0, 0);

// A symbol view with these prices, as the API hands one to an event. (Symbol 1 is the base
// currency, whose price is always 1, so the tests use other ids.)
orbiton::COSymbol symbolView(qint32 id, const QString &name, double bid, double ask,
                             const QString &quoteTime = "15/12/2026 10:15:30")
{
    auto symbol = std::make_shared<kestro::CSymbol>();
    symbol->setID(id);
    symbol->setName(name);
    symbol->setPipLocation(-4);
    symbol->setBid(bid);
    symbol->setAsk(ask);
    // High and low sit one hundredth outside ask and bid, so a view with bid 1.5 and ask 1.6 shows
    // high 1.6100 and low 1.4900.
    symbol->setHigh(ask + 0.01);
    symbol->setLow(bid - 0.01);
    // With the price fixture's offsets (terminal 3, server 0) the default quote time 10:15:30 is
    // shown in the market watch as 13:15.
    symbol->setLastQuteTime(quoteTime);
    auto param = std::make_shared<kestro::CClientParamCl>();
    param->setSymbol(symbol);
    param->setParent(param);
    orbiton::COSymbol view;
    view.setSymbolParam(param);
    return view;
}

// Helpers over the trading fixture for the handler tests: bare sessions, the market watch and the
// texts of combo boxes and watch rows.
struct HandlersFixture : testsupport::TradingFixture
{
    // A session of the account without symbols; its row "Connected".
    CClientAPIManagers::Session bare(qint32 account)
    {
        // Unlike connect, no load is marked, no figures are scripted and nothing goes into the
        // terminal's symbol list: each test adds and raises what it needs.
        auto session = clients().Add("10.0.0.1", 4000, QStringLiteral("u%1").arg(account), "pw", false, account, "");
        fakeOf(*session).logedOn = true;
        // The accounts row is found by "C" and the session's key; column 2 holds the status text
        // that decides whether the account qualifies.
        accounts().setText(accounts().position(QStringLiteral("C%1").arg(session->key())), 2, "Connected");
        return session;
    }
    ReportModel &watch() { return t->frmMW().lvmw; }
    QStringList items(QComboBox &box)
    {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts << box.itemText(i);
        return texts;
    }
    QStringList watchNames()
    {
        QStringList names;
        // Report rows count from 1, and text(row) is the first column, here the symbol name.
        for (int row = 1; row <= watch().count(); ++row)
            names << watch().text(row);
        return names;
    }
};

// Worked order: each loaded symbol's row goes to the end in load order, so the second load moves
// EURUSD behind GBPUSD, and the reload after the prune turns GBPUSD, EURUSD back into EURUSD,
// GBPUSD.
TEST(SessionHandlers, SymbolsOfSeveralSessionsShareOneRowEach)
{
    HandlersFixture f;
    auto first = f.bare(71);
    f.fakeOf(*first).addSymbol(11, "EURUSD", 1.1, 1.2);
    f.fakeOf(*first).addSymbol(12, "GBPUSD", 1.3, 1.4);
    auto second = f.bare(72);
    f.fakeOf(*second).addSymbol(11, "EURUSD", 1.15, 1.25);
    QComboBox &order = f.pane().cbsymbols;
    QComboBox &entry = f.t->frmlimitorder().cblimitordersymbols;
    QComboBox &close = f.t->frmClosePos().CloseSymbols;

    f.fakeOf(*first).raise().SymbolsLoaded();
    EXPECT_EQ(f.watchNames(), (QStringList{"EURUSD", "GBPUSD"}));
    EXPECT_EQ(f.watch().key(1), "S11");
    EXPECT_EQ(f.watch().text(1, 1), "1.1000");

    f.fakeOf(*second).raise().SymbolsLoaded();
    // The row shows the bid of the session that loaded it last, 1.15 from the second session.
    EXPECT_EQ(f.watchNames(), (QStringList{"GBPUSD", "EURUSD"})); // rebuilt, at the end
    EXPECT_EQ(f.watch().text(2, 1), "1.1500");
    for (QComboBox *box : {&order, &entry, &close})
        EXPECT_EQ(f.items(*box), (QStringList{"EURUSD", "GBPUSD"}));
    EXPECT_EQ(order.currentIndex(), 0);
    EXPECT_EQ(entry.currentIndex(), 0);
    EXPECT_EQ(f.t->state().TerminalSymbols->Count(), 2);

    // Pruned, then loaded again by a later login.
    f.watch().remove("S11");
    // Only the watch row and the order boxes lose EURUSD; the reload appends it to the order and
    // entry boxes, while the close box keeps its order.
    RemoveSymbolFromOrderCombos(f.t.terminal(), "EURUSD");
    f.fakeOf(*first).raise().SymbolsLoaded();
    EXPECT_EQ(f.watchNames(), (QStringList{"EURUSD", "GBPUSD"}));
    EXPECT_EQ(f.items(order), (QStringList{"GBPUSD", "EURUSD"}));
    EXPECT_EQ(f.items(entry), (QStringList{"GBPUSD", "EURUSD"}));
    EXPECT_EQ(f.items(close), (QStringList{"EURUSD", "GBPUSD"}));
    // After the prune GBPUSD was the only item left in the order box and stays the current one
    // when EURUSD is appended.
    EXPECT_EQ(order.currentText(), "GBPUSD");
}

TEST(SessionHandlers, RemoveDataAndLoadMarketWatchPrices)
{
    HandlersFixture f;
    auto session = f.bare(71);
    f.fakeOf(*session).addSymbol(11, "EURUSD", 1.1, 1.2);
    f.fakeOf(*session).addSymbol(12, "GBPUSD", 1.3, 1.4);
    f.fakeOf(*session).raise().SymbolsLoaded();
    f.watch().clear();
    session->RemoveData("12");
    // A key the session does not hold is ignored and does not fail.
    session->RemoveData("nothing");
    // The watch was cleared, so only the symbols still in the session come back, with their
    // prices; column 2 is the ask.
    session->LoadMWPprices();
    EXPECT_EQ(f.watchNames(), QStringList{"EURUSD"});
    EXPECT_EQ(f.watch().text(1, 2), "1.2000");
}

struct PriceFixture : HandlersFixture
{
    // Ticks from reference move the market watch; other holds no symbols, and its bid and ask
    // ticks leave the watch alone.
    CClientAPIManagers::Session reference, other;
    PriceFixture()
    {
        reference = bare(71);
        fakeOf(*reference).addSymbol(11, "EURUSD", 1.2345, 1.2350);
        other = bare(72);
        // Only the reference session loads, so the watch has the single row EURUSD at bid 1.2345.
        fakeOf(*reference).raise().SymbolsLoaded();
        t->state().TerminalGMTOffset = 3;
        t->state().TerminalServerGMTOffset = 0;
    }
    void tick(CClientAPIManager &session, double bid, double ask)
    {
        fakeOf(session).raise().SymbolPricesChanged(symbolView(11, "EURUSD", bid, ask));
    }
};

TEST(SessionHandlers, ReferencePricesMoveTheMarketWatchWithColours)
{
    PriceFixture f;
    ReportModel &w = f.watch();
    struct Step
    {
        double bid, ask;
        QString bidText;
        QColor bidColour, askColour;
    };
    // Traced from the start, 1.2345/1.2350: the bid falls to 1.2340 and the ask rises to 1.2360;
    // an equal tick keeps both colours; then the bid rises to 1.2350 and the ask falls to 1.2355.
    const Step steps[] = {
        {1.2340, 1.2360, "1.2340", Fell, Rose},
        {1.2340, 1.2360, "1.2340", Fell, Rose}, // equal: colours kept
        {1.2350, 1.2355, "1.2350", Rose, Fell},
    };
    for (const Step &s : steps) {
        f.tick(*f.reference, s.bid, s.ask);
        EXPECT_EQ(w.text(1, 1), s.bidText);
        EXPECT_EQ(w.textColor(1, 1), s.bidColour);
        EXPECT_EQ(w.textColor(1, 2), s.askColour);
    }
    // Column 5 is the quote time shifted by the three-hour offset, 10:15 becoming 13:15.
    EXPECT_EQ(w.text(1, 5), "13:15");
    // A tick only marks the entry pane's conditions stale; they are recomputed in the refresh
    // batch.
    EXPECT_TRUE(EntryOrderProbe::conditionsStale(f.t->frmlimitorder()));

    // Another session's price changes nothing here.
    f.tick(*f.other, 9, 9.1);
    EXPECT_EQ(w.text(1, 1), "1.2350");
}

TEST(SessionHandlers, MarketWatchWaitsForAConnectedAccountWithoutANote)
{
    PriceFixture f;
    // Row 1 carries a note in column 4 and row 2 is disconnected, so no account qualifies and the
    // tick is dropped.
    f.accounts().setText(1, 4, "Invalid account ID");
    f.accounts().setText(2, 2, "Disconnected");
    f.tick(*f.reference, 2, 2.1);
    EXPECT_EQ(f.watch().text(1, 1), "1.2345");
    f.accounts().setText(2, 2, "Connected"); // the other account qualifies
    f.tick(*f.reference, 2, 2.1);
    EXPECT_EQ(f.watch().text(1, 1), "2.0000");
    // Only the connected row without a note counts, and removing it leaves none, so the next tick
    // is dropped again.
    EXPECT_EQ(f.accounts().countedRows(), 1);
    f.accounts().remove(2);
    EXPECT_EQ(f.accounts().countedRows(), 0);
    f.tick(*f.reference, 3, 3.1);
    EXPECT_EQ(f.watch().text(1, 1), "2.0000");
}

TEST(SessionHandlers, AMissingReferenceSessionIsChosenAgain)
{
    PriceFixture f;
    // Completing the login makes the reference session eligible to be chosen as reference again.
    f.fakeOf(*f.reference).raise().AllDataAreLoaded(); // its login completes
    // ReferenceSession is a weak reference; resetting it forces the next tick to pick one.
    f.t->state().ReferenceSession.reset();
    f.tick(*f.other, 1.3, 1.4);
    EXPECT_EQ(f.t->state().ReferenceSession.lock(), f.reference);
    // The new reference is chosen, but a tick from another session still does not set prices.
    EXPECT_EQ(f.watch().text(1, 1), "1.2345"); // the event was not the reference session's
}

TEST(SessionHandlers, EveryTickAsksForTheEntryConditionsWhichAreRecomputedOncePerBatch)
{
    PriceFixture f;
    const frmlimitorder &entry = f.t->frmlimitorder();
    // The batch clears the stale flag left by the fixture's load, so the test starts from fresh
    // conditions.
    f.t->refresh().runBatch();
    ASSERT_FALSE(EntryOrderProbe::conditionsStale(entry));
    const int before = EntryOrderProbe::conditionRuns(entry);

    // Asked for before anything else: also a tick that leaves the market watch alone.
    f.accounts().setText(1, 2, "Disconnected");
    f.accounts().setText(2, 2, "Disconnected");
    f.tick(*f.other, 1.5, 1.6);
    EXPECT_EQ(f.watch().text(1, 1), "1.2345");
    // The staleness is requested before the accounts are checked, so even a tick that writes
    // nothing to the watch asks for a recomputation.
    EXPECT_TRUE(EntryOrderProbe::conditionsStale(entry));

    f.accounts().setText(1, 2, "Connected");
    for (int i = 0; i < 20; ++i)
        f.tick(i % 2 ? *f.other : *f.reference, 1 + i / 100.0, 1.1 + i / 100.0);
    EXPECT_EQ(EntryOrderProbe::conditionRuns(entry), before);
    f.t->refresh().runBatch();
    EXPECT_EQ(EntryOrderProbe::conditionRuns(entry), before + 1);
    EXPECT_FALSE(EntryOrderProbe::conditionsStale(entry));

    // Another symbol's price asks for them as well.
    f.fakeOf(*f.other).raise().SymbolPricesChanged(symbolView(12, "GBPUSD", 1.3, 1.4));
    EXPECT_TRUE(EntryOrderProbe::conditionsStale(entry));
}

TEST(SessionHandlers, HighAndLowFromEverySession)
{
    PriceFixture f;
    // Unlike bid and ask, high and low are taken from any session, here the other one.
    f.fakeOf(*f.other).raise().SymbolHighLowChanged(symbolView(11, "EURUSD", 1.5, 1.6));
    EXPECT_EQ(f.watch().text(1, 3), "1.6100");
    EXPECT_EQ(f.watch().text(1, 4), "1.4900");
    // A symbol without a watch row is skipped: no row is added.
    f.fakeOf(*f.other).raise().SymbolHighLowChanged(symbolView(9, "NOROW", 1.5, 1.6));
    EXPECT_EQ(f.watch().count(), 1);
}

TEST(SessionHandlers, FloatingProfitRewritesTradeAndNetRows)
{
    HandlersFixture f;
    auto session = f.bare(71);
    FakeClientApi &api = f.fakeOf(*session);
    api.addSymbol(11, "EURUSD", 10.1, 10.2, 1);
    const auto pos = api.addPosition(10, kestro::BuyType, 1, 9.0, 11);
    // A buy position closes at the bid, so the close price is 10.1.
    ASSERT_EQ(pos.ClosePrice(), 10.1);
    ReportModel &trade = f.t->frmTrade().lvwOpenPos;
    const int row = trade.add("T10", "10");
    ReportModel &net = f.t->frmNetTrade().lvwNetPos;
    // A row under the account row's key text that the net positions do not hold is not theirs.
    const int stranger = net.add("To11171", "EURUSD");
    net.setText(stranger, 1, "71");
    net.setText(stranger, 9, "5");
    api.raise().PosFloatingPLChanged(pos);
    EXPECT_EQ(net.text(stranger, 9), "5");
    EXPECT_EQ(net.text(stranger, 6), "");

    CNetPos &netPos = f.t->NetPos();
    // The account row starts at profit 2500; the handler swaps the trade row's old profit (1000)
    // for the new one, giving 2500 - 1000 + pl.
    netPos.PositionAdded(api.SymbolByID(11), 1, 1, 9.0, 0, 0, 2500, 71);
    const int accountRow = netPos.NetPositionListItem(11, 1, 71);
    const int totalRow = netPos.NetPositionListItem(11, 1, CNetPos::TotalRow);
    ASSERT_NE(accountRow, 0);
    ASSERT_NE(accountRow, stranger);
    ASSERT_NE(totalRow, 0);
    // The cells hold figures: prices compare as numbers (as texts, "9.5" > "10.1").
    const NumberShape price = NumberShape::price(pos.PipLoc());
    // 9.5 below 10.1 numerically, so the new close price colours the cell as rising, though a text
    // comparison would say it fell.
    trade.setNumber(row, 7, 9.5, price);
    trade.setTextColor(row, 7, Fell);
    trade.setNumber(row, 12, 1000, NumberShape::money());
    // 10.5 down to 10.1 is a fall.
    net.setNumber(accountRow, 6, 10.5, price);
    // The total row already shows 10.1, so the handler leaves its text and its test colour alone.
    ASSERT_EQ(net.text(totalRow, 6), "10.1");
    net.setTextColor(totalRow, 6, QColor(1, 2, 3));
    const QString totalBefore = net.text(totalRow, 9);

    api.raise().PosFloatingPLChanged(pos);

    const double pl = pos.FloatingProfitLoss();
    EXPECT_EQ(trade.text(row, 7), "10.1");
    EXPECT_EQ(trade.textColor(row, 7), Rose); // rose, though "9.5" > "10.1" as texts
    EXPECT_EQ(trade.text(row, 12), f.t->StringValues().ToCurrencyVal(pl, true));
    EXPECT_EQ(net.text(accountRow, 6), "10.1");
    EXPECT_EQ(net.textColor(accountRow, 6), Fell);
    // Money text, with its separators, as the column shows it on every row.
    EXPECT_EQ(net.text(accountRow, 9), f.t->StringValues().ToCurrencyVal(2500 - 1000 + pl, true));
    EXPECT_EQ(net.text(stranger, 9), "5");
    EXPECT_EQ(net.textColor(totalRow, 6), QColor(1, 2, 3)); // same text: left alone
    // The total row's sum is written once, at the end of the batch.
    EXPECT_EQ(net.text(totalRow, 9), totalBefore);
    f.t->refresh().runBatch();
    EXPECT_EQ(net.text(totalRow, 9), f.t->StringValues().ToCurrencyVal(f.t->NetPos().caluclate_profit("EURUSD", "Buy"), true));
    EXPECT_NE(net.text(totalRow, 9), totalBefore);

    // A position without a Trade row ends the handler.
    trade.remove(row);
    net.setText(accountRow, 9, "7");
    api.raise().PosFloatingPLChanged(pos);
    EXPECT_EQ(net.text(accountRow, 9), "7");
}

TEST(SessionHandlers, LoadedPositionsAndOrdersArriveAsOneLoad)
{
    HandlersFixture f;
    auto session = f.bare(71);
    FakeClientApi &api = f.fakeOf(*session);
    api.addSymbol(11, "EURUSD", 1.1, 1.2);
    for (qint32 ticket : {1, 2, 3})
        api.addPosition(ticket, kestro::BuyType, 1, 1.0, 11);
    for (qint32 id : {21, 22})
        api.addOrder(id, kestro::LimitOrdersType, kestro::SellType, 1, 1.3, 11);
    ReportModel &trade = f.t->frmTrade().lvwOpenPos;
    ReportModel &pending = f.t->frmPending().lvwPending;
    QSignalSpy tradeResets(&trade, &QAbstractItemModel::modelReset);
    QSignalSpy tradeInserts(&trade, &QAbstractItemModel::rowsInserted);
    QSignalSpy pendingInserts(&pending, &QAbstractItemModel::rowsInserted);
    // Both loads only queue their rows: no row is inserted until the batch, and at most one reset
    // is sent.
    api.raise().OpenPositionsLoaded();
    api.raise().PendingOrdersLoaded();
    EXPECT_EQ(tradeInserts.count(), 0);
    EXPECT_EQ(pendingInserts.count(), 0);
    EXPECT_LE(tradeResets.count(), 1);
    f.t->refresh().runBatch();
    // Every row arrived, under its account.
    ASSERT_EQ(trade.count(), 3);
    for (qint32 ticket : {1, 2, 3})
        EXPECT_TRUE(trade.contains(QStringLiteral("T%1").arg(ticket))) << ticket;
    ASSERT_EQ(pending.count(), 2);
    // Pending rows follow the order ids, and column 1 names the account.
    EXPECT_EQ(pending.text(1), "21");
    EXPECT_EQ(pending.text(2), "22");
    EXPECT_EQ(pending.text(1, 1), "71");
}

TEST(SessionHandlers, CountsIndexesAndIdsBeyondSixteenBits)
{
    HandlersFixture f;
    auto session = f.bare(71);
    FakeClientApi &api = f.fakeOf(*session);
    // An id above the 16-bit range is still found by name.
    api.addSymbol(65537, "XAUUSD", 1.1, 1.2);
    EXPECT_EQ(session->GetIDByName("XAUUSD"), 65537);

    // More symbols and orders than a 16-bit counter holds: the last ones are reached.
    constexpr qint32 many = 32770;
    for (qint32 id = 2; id <= many; ++id)
        api.addSymbol(id, QStringLiteral("S%1").arg(id), 1.1, 1.2);
    for (qint32 id = 1; id <= many; ++id)
        api.addOrder(id, kestro::LimitOrdersType, kestro::BuyType, 1, 1.0, 2);
    EXPECT_EQ(session->GetIDByName(QStringLiteral("S%1").arg(many)), many);
    // The result for the last order adds exactly its pending row.
    api.raise().UpdateLimitOrderResult(orbiton::NewOrderResultEnum(1), many, "", "");
    ReportModel &pending = f.t->frmPending().lvwPending;
    ASSERT_EQ(pending.count(), 1);
    EXPECT_EQ(pending.text(1), QString::number(many));
}

TEST(SessionHandlers, AnUpdatedPositionReplacesItsTradeRow)
{
    HandlersFixture f;
    auto session = f.bare(71);
    FakeClientApi &api = f.fakeOf(*session);
    api.addSymbol(11, "EURUSD", 1.1, 1.2);
    api.raise().NewOpenPosition(api.addPosition(10, kestro::BuyType, 1, 1.0, 11));
    api.raise().NewOpenPosition(api.addPosition(12, kestro::BuyType, 3, 1.0, 11));
    ReportModel &trade = f.t->frmTrade().lvwOpenPos;
    ASSERT_EQ(trade.count(), 2);
    // The update keeps the row count: ticket 10's row is replaced with the new amount and its
    // account, and ticket 12's row is untouched.
    api.raise().UpdateOpenPosition(api.addPosition(10, kestro::SellType, 2, 1.05, 11));
    ASSERT_EQ(trade.count(), 2);
    const int row = trade.position("T10");
    ASSERT_NE(row, 0);
    EXPECT_EQ(trade.text(row, frmTrade::AmountColumn), "2");
    EXPECT_EQ(trade.text(row, frmTrade::AccountColumn), "71");
    EXPECT_EQ(trade.text(trade.position("T12"), frmTrade::AmountColumn), "3");
}

TEST(SessionHandlers, RequoteReportsGoToTheSessionsDialog)
{
    HandlersFixture f;
    auto session = f.connect(71);
    // The requote report enables the order pane again, as the assertions after it show.
    f.pane().setEnabled(false);
    EXPECT_FALSE(session->hasPriceChanged());
    // connect gave the session EURUSD as symbol 1, so the requote names it.
    f.fakeOf(*session).raise().OrderTimer(5, 71, kestro::BuyType, 1, *f.fakeOf(*session).SymbolByName("EURUSD"), 1.1,
                                          1.2, 0, 5, 5);
    EXPECT_TRUE(session->hasPriceChanged());
    EXPECT_TRUE(f.pane().isEnabled());
}

TEST(SessionHandlers, ReRoutesRewriteTheServerListOrJournalTheRefusal)
{
    HandlersFixture f;
    auto session = f.bare(71);
    const QByteArray list = "Main&&127.0.0.1&&4000\r\n127.0.0.1:4000\r\n0\r\n\r\n";
    f.t.folder().write("manage/SERVER.BUF", list);
    // "a b" is refused: the file stays byte for byte, and the journal records the refusal under
    // account 71.
    f.fakeOf(*session).raise().ServerRouted("127.0.0.1", "a b");
    EXPECT_EQ(f.t.folder().read("manage/SERVER.BUF"), list);
    ReportModel &journal = f.t->frmJournal().lvwJournal;
    ASSERT_EQ(journal.count(), 1);
    EXPECT_EQ(journal.text(1, 2), "Re-routing to a b refused: not a valid server address");
    EXPECT_EQ(journal.text(1, 1), "71");

    // An accepted name replaces the routed-from host in both lines of the list that held it, and
    // journals nothing more.
    f.fakeOf(*session).raise().ServerRouted("127.0.0.1", "localhost");
    EXPECT_EQ(f.t.folder().read("manage/SERVER.BUF"), "Main&&localhost&&4000\r\nlocalhost:4000\r\n0\r\n\r\n");
    EXPECT_EQ(journal.count(), 1);
}

TEST(SessionHandlers, ServerTimeShowsInTheStatusBar)
{
    HandlersFixture f;
    auto session = f.bare(71);
    // The load creates the status panes, which are found by their object names.
    f.t->mainWindow().MDIForm_Load();
    f.t->state().TerminalGMTOffset = 3;
    f.t->state().TerminalServerGMTOffset = 0;
    auto *pane = f.t->mainWindow().findChild<QLabel *>(QStringLiteral("StatusPane%1").arg(shellid::ServerTimeStatus));
    ASSERT_TRUE(pane);
    f.fakeOf(*session).raise().ServerTime("15/12/2026 22:30:05");
    // 22:30:05 on the server plus three hours crosses midnight into the next day, shown in ISO
    // form.
    EXPECT_EQ(pane->text(), "2026-12-16 01:30:05");
    // Text that does not parse leaves the pane showing the last time.
    f.fakeOf(*session).raise().ServerTime("not a time");
    EXPECT_EQ(pane->text(), "2026-12-16 01:30:05");
}

TEST(SessionHandlers, DisconnectMessageTakesTheShareOutOfTheTotals)
{
    HandlersFixture f;
    // The sound file must exist for the disconnect sound to be played; SoundTime turns sounds on.
    f.t.folder().write("sounds/Disconnect.wav", "RIFF");
    auto session = f.bare(71);
    TerminalState &state = f.t->state();
    state.TotalBalance = 300;
    state.TotalEquity = 310;
    state.TotalFreeMargin = 50;
    session->preBalance = 100;
    session->preEquity = 110;
    session->preEffMargin = 20;
    f.t->frmMain().SoundTime = true;
    // The row's status text is repainted in its own colour.
    const int row = f.accounts().position(QStringLiteral("C%1").arg(session->key()));
    f.accounts().setText(row, 2, "Disconnected");
    f.accounts().setTextColor(row, 2, QColor(1, 2, 3));

    f.fakeOf(*session).raise().SessionDisconnected();

    EXPECT_EQ(testsupport::openMessages(), QStringList{"account 71 Session disconnected"});
    ASSERT_EQ(testsupport::openMessageWindows().size(), 1);
    EXPECT_EQ(testsupport::openMessageWindows().front()->windowTitle(), "Session Disconnected");
    EXPECT_EQ(f.accounts().textColor(row, 2), frmMain::StatusColour("Disconnected"));
    EXPECT_NE(f.accounts().textColor(row, 2), QColor(1, 2, 3));
    // The session's share comes out of each total: balance 300 - 100, equity 310 - 110, free
    // margin 50 - 20.
    EXPECT_EQ(state.TotalBalance, 200);
    EXPECT_EQ(state.TotalEquity, 200);
    EXPECT_EQ(state.TotalFreeMargin, 30);
    // Zeroing the session's shares is what keeps a second report from subtracting again.
    EXPECT_EQ(session->preBalance, 0);
    EXPECT_EQ(session->preEffMargin, 0);
    ASSERT_EQ(f.t.services().sounds->played.size(), 1);
    EXPECT_TRUE(f.t.services().sounds->played[0].endsWith("sounds/Disconnect.wav"));
    // A second report takes nothing more out.
    f.fakeOf(*session).raise().SessionDisconnected();
    EXPECT_EQ(state.TotalBalance, 200);
}

} // namespace
