// The accounts manager's live road: summaries of the selected account, price ticks over the
// symbol's own position set, the position and order pushes, listeners that change the
// selection mid-event, and the position and order lookups.

#include "client_api/facade/open_pos_refs.h"
#include "platform/numbers.h"
#include "tests/client_api/trading_book_fixture.h"
#include "trading/model/summaries.h"

#include <functional>

namespace {

using namespace orbiton;
using orbiton::test::pushedOrder;
using orbiton::test::pushedPosition;

// Every event of the live road as one line: "PosFloatingPLChanged 1001 1", "NewPendingOrder 503",
// "SymbolPricesChanged EURUSD 1.2498", "SummariesChanged <balance>".
class LiveLog
{
public:
    explicit LiveLog(CAccountsManager &m)
    {
        // Only the balance, the first of the seven figures, goes into the line; tests that need
        // all seven connect their own slot instead.
        m.SummariesChanged.connect([this](double &b, double &, double &, double &, double &, double &, double &) {
            lines << "SummariesChanged " + platform::numberText(b);
        });
        // Each slot appends one line as its event is raised, so the order of the list is the order
        // the manager raised events of every kind.
        position(m.PosFloatingPLChanged, "PosFloatingPLChanged");
        position(m.NewOpenPosition, "NewOpenPosition");
        position(m.OpenPositionAdded, "OpenPositionAdded");
        position(m.UpdateOpenPosition, "UpdateOpenPosition");
        position(m.DeleteOpenPosition, "DeleteOpenPosition");
        order(m.NewPendingOrder, "NewPendingOrder");
        order(m.DeletePendingOrder, "DeletePendingOrder");
        m.SymbolPricesChanged.connect([this](COSymbol &s) {
            // The bid is the price logged, so a tick with bid 1.2508 and ask 1.2510 shows as
            // "1.2508".
            lines << QStringLiteral("SymbolPricesChanged %1 %2").arg(s.Name(), platform::numberText(s.Bid()));
        });
    }
    // The lines without the summaries.
    QStringList withoutSummaries() const
    {
        // Summaries lines carry a balance that depends on the fixture's figures, so tests about
        // positions and orders compare without them; the other lines keep their order.
        QStringList out;
        for (const QString &l : lines)
            if (!l.startsWith("SummariesChanged"))
                out << l;
        return out;
    }

    QStringList lines;

private:
    void position(CAccountsManager::PositionEvent &e, const QString &name)
    {
        e.connect([this, name](COOpenPosition &p) {
            // Lots go through numberText, so 1 lot reads "1" and 1.5 lots reads "1.5", as the
            // expected lines in the tests below show.
            lines << QStringLiteral("%1 %2 %3").arg(name).arg(p.Ticket()).arg(platform::numberText(p.Lots()));
        });
    }
    void order(CAccountsManager::OrderEvent &e, const QString &name)
    {
        // Orders are logged by id alone, with no lots or price.
        e.connect([this, name](COOrder &o) { lines << QStringLiteral("%1 %2").arg(name).arg(o.OrderID()); });
    }
};

// The log is a member built from the base fixture's manager, so its slots are connected before a
// test body sends any tick or push.
class LiveTest : public orbiton::test::TradingBookTest
{
public:
    LiveLog log{accounts};
    std::shared_ptr<COpenPosRefs> positionSet(qint32 symbolId) const
    {
        // A symbol keeps the selected account's position set in its second reference slot; the
        // cast takes that slot to hold a COpenPosRefs, and an empty pointer means the symbol has
        // no set.
        return std::static_pointer_cast<COpenPosRefs>(symbol(symbolId)->Ref2());
    }
};

TEST_F(LiveTest, ModelRecomputesReportOnlyTheSelectedAccountWithItsOwnFigures)
{
    qint32 client = 5, other = 7, selected = 6, positions = 0;
    double junk = 12345;
    // Account 7 is not the selected account, so the recompute raises nothing even though figures
    // are passed.
    model().UpdateListView(client, other, junk, junk, junk, junk, junk, junk, junk, positions);
    EXPECT_TRUE(log.lines.isEmpty());

    QList<QList<double>> raised;
    accounts.SummariesChanged.connect([&](double &b, double &f, double &c, double &e, double &m, double &l, double &x) {
        raised << QList<double>{b, f, c, e, m, l, x};
    });
    // The same call for account 6, the selected one, raises SummariesChanged exactly once.
    model().UpdateListView(client, selected, junk, junk, junk, junk, junk, junk, junk, positions);
    const auto &s = *account(6)->SummeryInfo();
    ASSERT_EQ(raised.size(), 1);
    // The seven figures come from account 6's stored summary, in the order balance, floating P/L,
    // credit, equity, margin requirement, margin level, effective margin.
    EXPECT_EQ(raised[0], QList<double>({s.Balance(), s.FloatingProfitLoss(), s.Credit(), s.Equity(),
                                        s.MarginRequirement(), s.marginLevel(), s.EffectiveMargin()}));
    // The balance is not the 12345 passed in, so the reported figures are the model's and not the
    // call's arguments.
    EXPECT_NE(raised[0][0], junk);
}

TEST_F(LiveTest, ATickReportsSummariesThenTheSymbolsPositionsThenTheSymbol)
{
    // Symbol 2 is EURUSD, which the selected account 6 holds as ticket 1001 with 1 lot and ticket
    // 1002 with 2 lots.
    tick(2, 1.2508, 1.2510);
    // Account 7 also holds EURUSD: the model recomputes it too, and its figures are dropped.
    EXPECT_EQ(log.lines.size(), 4) << log.lines.join('\n').toStdString();
    EXPECT_TRUE(log.lines.value(0).startsWith("SummariesChanged"));
    // Order is fixed: the one summaries line first, then each of the symbol's positions, then the
    // symbol's own price line.
    EXPECT_EQ(log.lines.mid(1), QStringList({"PosFloatingPLChanged 1001 1", "PosFloatingPLChanged 1002 2",
                                             "SymbolPricesChanged EURUSD 1.2508"}));

    // A symbol with positions but no parameter of the selected client: only the position events.
    log.lines.clear();
    // Clearing the third reference slot unlinks symbol 3 from the selected client's parameter, so
    // its tick reports the position of 1003 but no price line.
    symbol(3)->setRef3(nullptr);
    tick(3, 1.31, 1.3102);
    EXPECT_EQ(log.withoutSummaries(), QStringList({"PosFloatingPLChanged 1003 1"}));

    // The back-office flavour reports every symbol, through the default parameter.
    log.lines.clear();
    // In the back-office flavour, the tick of symbol 4 logs only the price line, with no summaries
    // and no position lines.
    accounts.setAPIType(BackofficeAPIType);
    tick(4, 1901, 1901.5);
    EXPECT_EQ(log.lines, QStringList({"SymbolPricesChanged XAUUSD 1901"}));
}

// The owner of the price road (the API object) hears each report ahead of the event's own
// slots, with what they carry; an owner that clears the log finds the slots' lines after it.
class RoadLog final : public PriceRoadOwner
{
public:
    // Writes into the LiveLog's list itself, so owner lines and slot lines interleave in one
    // sequence that shows which came first.
    explicit RoadLog(QStringList &lines) : m_lines(lines) {}
    // Left empty: the test checks only the three reports that the other overrides record.
    void ownChangedSymbolPrices(std::shared_ptr<kestro::CSymbol> &) override {}
    void ownSymbolPricesChanged(COSymbol &s) override { m_lines << "owner SymbolPricesChanged " + s.Name(); }
    void ownSummariesChanged(double &b, double &, double &, double &, double &, double &, double &) override
    {
        m_lines << "owner SummariesChanged " + platform::numberText(b);
    }
    void ownPosFloatingPLChanged(COOpenPosition &p) override
    {
        m_lines << QStringLiteral("owner PosFloatingPLChanged %1").arg(p.Ticket());
    }

private:
    // A reference to the test's list, which has to outlive this owner.
    QStringList &m_lines;
};

TEST_F(LiveTest, TheRoadsOwnerHearsEachReportAheadOfTheEventsSlots)
{
    RoadLog owner(log.lines);
    // The owner is set only around the tick and cleared right after, so the manager never keeps a
    // pointer to this stack object once the test moves on.
    accounts.setPriceRoadOwner(&owner);
    tick(2, 1.2508, 1.2510);
    accounts.setPriceRoadOwner(nullptr);
    // Both summaries lines carry account 6's balance as it stands after the tick.
    const QString balance = platform::numberText(account(6)->SummeryInfo()->Balance());
    // Every report appears twice, owner first and then the event's slot, and the pairs keep the
    // order of the tick: summaries, 1001, 1002, then the symbol.
    EXPECT_EQ(log.lines, QStringList({"owner SummariesChanged " + balance, "SummariesChanged " + balance,
                                      "owner PosFloatingPLChanged 1001", "PosFloatingPLChanged 1001 1",
                                      "owner PosFloatingPLChanged 1002", "PosFloatingPLChanged 1002 2",
                                      "owner SymbolPricesChanged EURUSD", "SymbolPricesChanged EURUSD 1.2508"}));
}

TEST_F(LiveTest, PositionSetsFollowNewAndRemovedPositionsOfTheSelectedAccountOnly)
{
    ASSERT_TRUE(positionSet(2));
    EXPECT_EQ(positionSet(2)->Count(), 2) << "the other account's 3001 is not referenced";
    // A new sell position of the selected account 6 on symbol 2 joins that symbol's set, so the
    // count goes from 2 to 3.
    accounts.NewOpenPosMsg(5, 6, pushedPosition(5, 6, 2001, kestro::SellType, 1, 2, 1.25));
    EXPECT_EQ(positionSet(2)->Count(), 3);
    accounts.DeleteOpenPosMsg(5, 6, 2001, "", "");
    EXPECT_EQ(positionSet(2)->Count(), 2);
    // Deleting the same ticket takes the set back to 2, and the item keyed by the ticket's text is
    // gone.
    EXPECT_FALSE(positionSet(2)->Item("2001"));
}

struct PushCase
{
    // Only the text of the failure message; the tests are named by index.
    const char *name;
    std::function<void(LiveTest &)> push;
    QStringList events; // summaries left out
    // Runs after the push for state the events do not show; by default it checks nothing.
    std::function<void(LiveTest &)> check = [](LiveTest &) {};
};

class Pushes : public LiveTest, public ::testing::WithParamInterface<PushCase>
{
};

const QList<PushCase> &pushCases()
{
    // A function-local static, so ValuesIn and the name generator both read the one list; the
    // cases cover pushes for the selected account 6, the other account 7, an unknown account 99,
    // and tickets or ids the model does not hold.
    static const QList<PushCase> cases = {
        {"new position of the selected account",
         [](LiveTest &t) { t.accounts.NewOpenPosMsg(5, 6, pushedPosition(5, 6, 2001, kestro::BuyType, 1.5, 3, 1.3)); },
         {"NewOpenPosition 2001 1.5", "OpenPositionAdded 2001 1.5"}},
        {"new position of the other account",
         [](LiveTest &t) { t.accounts.NewOpenPosMsg(5, 7, pushedPosition(5, 7, 2001, kestro::BuyType, 1, 2, 1.25)); },
         {"OpenPositionAdded 2001 1"},
         [](LiveTest &t) { EXPECT_TRUE(t.account(7)->OpenPositions()->Item("2001")); }},
        {"new position of an unknown account",
         [](LiveTest &t) { t.accounts.NewOpenPosMsg(5, 99, pushedPosition(5, 99, 2001, kestro::BuyType, 1, 2, 1.25)); },
         {}},
        {"update with a row",
         [](LiveTest &t) {
             // An update that carries a row raises UpdateOpenPosition with the row's lots, 1.5
             // here, in place of 1001's 1 lot.
             t.accounts.UpdateOpenPosMsg(5, 6, 1001, "", pushedPosition(5, 6, 1001, kestro::BuyType, 1.5, 2, 1.24), "");
         },
         {"UpdateOpenPosition 1001 1.5"}},
        {"update with an empty row of a held ticket",
         [](LiveTest &t) { t.accounts.UpdateOpenPosMsg(5, 6, 1001, "", "", ""); },
         {"DeleteOpenPosition 1001 1"},
         [](LiveTest &t) { EXPECT_FALSE(t.account(6)->OpenPositions()->Item("1001")); }},
        {"update with an empty row of an unknown ticket",
         [](LiveTest &t) { t.accounts.UpdateOpenPosMsg(5, 6, 9999, "", "", ""); },
         {}},
        {"update bringing a ticket the book lacks, then a tick of its symbol",
         [](LiveTest &t) {
             // Ticket 2003 is not in the book before this update; the tick that follows walks it
             // as a third EURUSD position, so the update has also added it to the symbol's
             // position set.
             t.accounts.UpdateOpenPosMsg(5, 6, 2003, "", pushedPosition(5, 6, 2003, kestro::BuyType, 1.5, 2, 1.24), "");
             t.tick(2, 1.2508, 1.2510);
         },
         {"UpdateOpenPosition 2003 1.5", "PosFloatingPLChanged 1001 1", "PosFloatingPLChanged 1002 2",
          "PosFloatingPLChanged 2003 1.5", "SymbolPricesChanged EURUSD 1.2508"}},
        {"partial close",
         [](LiveTest &t) {
             // A close that carries a row is partial: 1002 stays with the row's 0.5 lots and is
             // reported as an update, not a removal.
             t.accounts.CloseOpenPosMsg(5, 6, 4001, 1002, pushedPosition(5, 6, 1002, kestro::SellType, 0.5, 2, 1.26), "",
                                        "");
         },
         {"UpdateOpenPosition 1002 0.5"}},
        {"full close, then a tick of its symbol",
         [](LiveTest &t) {
             // A close with an empty row removes 1001, so the following tick walks only 1002.
             t.accounts.CloseOpenPosMsg(5, 6, 4001, 1001, "", "", "");
             t.tick(2, 1.2508, 1.2510);
         },
         {"DeleteOpenPosition 1001 1", "PosFloatingPLChanged 1002 2", "SymbolPricesChanged EURUSD 1.2508"}},
        {"close of the other account",
         [](LiveTest &t) { t.accounts.CloseOpenPosMsg(5, 7, 4001, 3001, "", "", ""); },
         {},
         [](LiveTest &t) { EXPECT_TRUE(t.account(7)->OpenPositions()->Item("3001")); }},
        {"delete-close restores a position",
         [](LiveTest &t) {
             // A delete-close with a row brings position 2002 back and reports it as an update;
             // the next case, with an empty row, removes 1003 instead.
             t.accounts.DeleteClosePosMsg(5, 6, 4001, 2002, "", pushedPosition(5, 6, 2002, kestro::BuyType, 2, 2, 1.25));
         },
         {"UpdateOpenPosition 2002 2"}},
        {"delete-close leaving nothing",
         [](LiveTest &t) { t.accounts.DeleteClosePosMsg(5, 6, 4001, 1003, "", ""); },
         {"DeleteOpenPosition 1003 1"}},
        {"delete of a held position",
         [](LiveTest &t) { t.accounts.DeleteOpenPosMsg(5, 6, 1002, "", ""); },
         {"DeleteOpenPosition 1002 2"},
         [](LiveTest &t) {
             // The selected account held 3 positions, so after deleting 1002 it holds 2, and
             // symbol 2's set no longer has it.
             EXPECT_EQ(t.accounts.OpenPositionsCount(), 2);
             EXPECT_FALSE(t.positionSet(2)->Item("1002"));
         }},
        {"delete of the other account's position",
         [](LiveTest &t) { t.accounts.DeleteOpenPosMsg(5, 7, 3001, "", ""); },
         {},
         [](LiveTest &t) { EXPECT_EQ(t.account(7)->OpenPositions()->Count(), 0); }},
        {"new pending order",
         [](LiveTest &t) { t.accounts.NewPendingOrderMsg(5, 6, pushedOrder(503, "LO", kestro::SellType, 1, 2, 1.27)); },
         {"NewPendingOrder 503"}},
        {"new pending order of the other account",
         [](LiveTest &t) { t.accounts.NewPendingOrderMsg(5, 7, pushedOrder(503, "LO", kestro::SellType, 1, 2, 1.27)); },
         {},
         [](LiveTest &t) { EXPECT_TRUE(t.account(7)->Orders()->Item("503")); }},
        {"deleted pending order",
         [](LiveTest &t) { t.accounts.DeletePendingOrderMsg(5, 6, 501); },
         {"DeletePendingOrder 501"},
         [](LiveTest &t) { EXPECT_EQ(t.accounts.OrdersCount(), 1); }},
        {"deleted pending order the model lacks",
         [](LiveTest &t) { t.accounts.DeletePendingOrderMsg(5, 6, 999); },
         {}},
    };
    return cases;
}

TEST_P(Pushes, RaiseTheirEventsForTheSelectedAccount)
{
    const PushCase &c = GetParam();
    // Cleared first, so lines raised while the fixture was set up do not count against the case.
    log.lines.clear();
    c.push(*this);
    // Summaries are left out because several pushes recompute them and their figures are not what
    // the cases check.
    EXPECT_EQ(log.withoutSummaries(), c.events) << c.name;
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Live, Pushes, ::testing::ValuesIn(pushCases()),
                         [](const ::testing::TestParamInfo<PushCase> &info) {
                             // The descriptive names hold spaces, which GoogleTest does not allow
                             // in test names, so each case is named from its index instead.
                             return "case" + std::to_string(info.index);
                         });

TEST_F(LiveTest, ListenersThatChangeTheSelectionMidEventLeaveNothingDangling)
{
    // Inside the walk over EURUSD's positions: another account, then no account at all (what a
    // dropped connection leaves).
    int seen = 0;
    // On the first EURUSD position the slot selects account 7, gives it a position answer with no
    // rows, drops the connection and resets, all while the tick is still walking.
    auto c = accounts.PosFloatingPLChanged.connect([&](COOpenPosition &p) {
        EXPECT_GT(p.Lots(), 0);
        if (++seen == 1) {
            accounts.SelectAccount(7);
            accounts.OpenPositionsReceived(true, {});
            dc.Disconnect();
            accounts.Reset();
        }
    });
    tick(2, 1.2508, 1.2510);
    // The second call still sees a position with positive lots, so the walk keeps going over the
    // positions it started with after they are replaced.
    EXPECT_EQ(seen, 2) << "the walk goes over the positions it started with";
    EXPECT_EQ(accounts.SelectedAccount(), nullptr);
    c.disconnect();

    // Inside a removal: the selection goes, the model still drops the position.
    accounts.SelectAccount(6);
    // Selects account 6 again and gives it a position answer with no rows.
    accounts.OpenPositionsReceived(false, {});
    auto d = accounts.DeleteOpenPosition.connect([&](COOpenPosition &p) {
        EXPECT_EQ(p.Ticket(), 1002);
        // Resetting from inside the removal slot ends the selection; the check below shows the
        // model still drops 1002.
        accounts.Reset();
    });
    accounts.DeleteOpenPosMsg(5, 6, 1002, "", "");
    EXPECT_FALSE(account(6)->OpenPositions()->Item("1002"));
    // With no account selected, this close leaves 1001 in the model.
    accounts.CloseOpenPosMsg(5, 6, 4001, 1001, "", "", "");
    EXPECT_TRUE(account(6)->OpenPositions()->Item("1001")) << "no selection: closes change nothing";
}

TEST_F(LiveTest, PositionAndOrderLookupsGiveANewViewPerCall)
{
    // The selected account 6 holds 3 positions and 2 orders.
    EXPECT_EQ(accounts.OpenPositionsCount(), 3);
    EXPECT_EQ(accounts.OrdersCount(), 2);
    // Indices start at 1: index 2 is ticket 1002, and indices 0 and 4 fall outside the three
    // positions.
    ASSERT_TRUE(accounts.OpenPositionByIndex(2));
    EXPECT_EQ(accounts.OpenPositionByIndex(2)->Ticket(), 1002);
    EXPECT_EQ(accounts.OpenPositionByTicket(1003)->SymbolName(), "GBPUSD");
    EXPECT_FALSE(accounts.OpenPositionByIndex(4));
    EXPECT_FALSE(accounts.OpenPositionByIndex(0));
    EXPECT_FALSE(accounts.OpenPositionByTicket(3001)) << "another account's ticket";
    EXPECT_EQ(accounts.OrderByID(502)->OrderType(), kestro::SlTpType);
    EXPECT_FALSE(accounts.OrderByID(999));

    const auto first = accounts.OrderByIndex(1);
    const auto again = accounts.OrderByIndex(1);
    ASSERT_TRUE(first && again);
    // Two lookups of one index give two distinct objects that show the same order.
    EXPECT_NE(first.get(), again.get());
    EXPECT_EQ(first->OrderID(), 501);
    EXPECT_EQ(again->OrderID(), 501);
    const auto position = accounts.OpenPositionByTicket(1003);
    ASSERT_TRUE(position);
    // Kept views are not re-pointed by the events that re-point the shared ones: a new order
    // (NewPendingOrder carries the shared order view) and a price of the other positions
    // (PosFloatingPLChanged carries the shared position view).
    QList<qint32> raised;
    auto o = accounts.NewPendingOrder.connect([&](COOrder &order) { raised << order.OrderID(); });
    auto p = accounts.PosFloatingPLChanged.connect([&](COOpenPosition &pos) { raised << pos.Ticket(); });
    accounts.NewPendingOrderMsg(5, 6, pushedOrder(503, "LO", kestro::SellType, 1, 2, 1.27));
    tick(2, 1.2508, 1.2510);
    // The new order raises 503 and the tick raises 1001 and 1002 through the shared views, while
    // the kept views still show 501 and 1003.
    EXPECT_EQ(raised, QList<qint32>({503, 1001, 1002}));
    EXPECT_EQ(first->OrderID(), 501);
    EXPECT_EQ(position->Ticket(), 1003);

    accounts.Reset();
    // After Reset both counts read -1 and every lookup gives nothing.
    EXPECT_EQ(accounts.OpenPositionsCount(), -1);
    EXPECT_EQ(accounts.OrdersCount(), -1);
    EXPECT_FALSE(accounts.OpenPositionByIndex(1));
    EXPECT_FALSE(accounts.OpenPositionByTicket(1001));
    EXPECT_FALSE(accounts.OrderByIndex(1));
    EXPECT_FALSE(accounts.OrderByID(501));
}

} // namespace
