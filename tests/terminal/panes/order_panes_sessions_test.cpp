// The entry-order and pending-orders panes fed by live (fake) sessions: login completions and
// logouts, the waiting modes, and the pending orders the API announces.

#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/shell/row_keys.h"
#include "tests/terminal/sessions/session_fixture.h"
#include "trading/infrastructure/trading_enums.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace marvane;
using namespace sessiontest;

std::string joined(const QStringList &rows)
{
    return rows.join(" | ").toStdString();
}

// The entry-order pane's rows as "key:account", joined by " | ".
std::string entryRows(SessionFixture &f)
{
    const ReportModel &rows = f.t->frmlimitorder().lvwConClients;
    QStringList out;
    for (int r = 1; r <= rows.count(); ++r)
        out << rows.key(r) + ':' + rows.text(r);
    return joined(out);
}

// The pending-orders pane's rows as "order:account:type:amount:symbol:price", joined by " | ".
std::string pendingRows(SessionFixture &f)
{
    const ReportModel &rows = f.t->frmPending().lvwPending;
    QStringList out;
    for (int r = 1; r <= rows.count(); ++r) {
        QStringList cells;
        for (int c : {frmPending::OrderColumn, frmPending::AccountColumn, frmPending::TypeColumn,
                      frmPending::AmountColumn, frmPending::SymbolColumn, frmPending::PriceColumn})
            cells << rows.text(r, c);
        out << cells.join(':');
    }
    return joined(out);
}

TEST(EntryPaneSessions, LoginCompletionAddsTheRowUnderItsAccountAndLogoutRemovesIt)
{
    SessionFixture f;
    auto ann = f.connected("ann", 71);
    auto bob = f.connected("bob", 72);
    auto cid = f.connected("cid", 73);
    ASSERT_EQ(entryRows(f), ""); // connected, not yet loaded

    fakeOf(bob).raise().AllDataAreLoaded();
    fakeOf(ann).raise().AllDataAreLoaded();
    fakeOf(cid).raise().AllDataAreLoaded();
    fakeOf(ann).raise().AllDataAreLoaded(); // a second completion lists the account once
    EXPECT_EQ(entryRows(f), joined({"C72:72", "C71:71", "C73:73"}));

    f.t->frmMain().LogoutClient("C1");
    EXPECT_EQ(entryRows(f), joined({"C72:72", "C73:73"}));
    f.t->frmMain().LogoutClient("C1"); // already out: nothing else goes
    EXPECT_EQ(entryRows(f), joined({"C72:72", "C73:73"}));

    // A completion whose account the server refuses lists nothing.
    auto dan = f.connected("dan", 74);
    fakeOf(dan).answers["SelectAccount"] = orbiton::InvalidAccountResult;
    fakeOf(dan).raise().AllDataAreLoaded();
    closeMessages();
    EXPECT_EQ(entryRows(f), joined({"C72:72", "C73:73"}));

    // A second session of an account keeps its one row, and the row stays while the other
    // session still trades the account.
    auto bob2 = f.connected("bob2", 72);
    fakeOf(bob2).raise().AllDataAreLoaded();
    EXPECT_EQ(entryRows(f), joined({"C72:72", "C73:73"}));
    f.t->frmMain().LogoutClient(rowkeys::session(bob2->key()));
    EXPECT_EQ(entryRows(f), joined({"C72:72", "C73:73"}));

    // Logged in again, the account comes back under its own key.
    fakeOf(ann).logedOn = true;
    fakeOf(ann).raise().ConnectionState(true);
    fakeOf(ann).raise().AllDataAreLoaded();
    EXPECT_EQ(entryRows(f), joined({"C72:72", "C73:73", "C71:71"}));
}

TEST(EntryPaneSessions, WaitingModesOfAnySessionDriveSubmitAndDistribute)
{
    struct Step
    {
        int session; // 0 ann, 1 bob
        qint32 mode;
        bool submit, distribute;
    };
    // Submit starts enabled and Distribute disabled; only the normal mode enables Distribute,
    // and nothing but a new distribution enables Submit again.
    const struct
    {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        {"connecting", {{0, 2, false, false}, {0, 0, false, true}}},
        {"waiting", {{0, 1, false, false}, {0, 0, false, true}}},
        {"normal only", {{0, 0, true, true}}},
        {"another session", {{0, 0, true, true}, {1, 1, false, true}, {1, 0, false, true}}},
        {"unknown mode", {{0, 3, true, false}, {1, -1, true, false}}},
    };
    for (const auto &c : cases) {
        SessionFixture f;
        CClientAPIManagers::Session sessions[] = {f.connected("ann", 71), f.connected("bob", 72)};
        frmlimitorder &entry = f.t->frmlimitorder();
        entry.cmdsubmitlimiorder.setEnabled(true);
        entry.cmdlimiorderdis.setEnabled(false);
        int step = 0;
        for (const Step &s : c.steps) {
            fakeOf(sessions[s.session]).raise().WaitingMode(orbiton::WaitingModeEnum(s.mode));
            EXPECT_EQ(entry.cmdsubmitlimiorder.isEnabled(), s.submit) << c.name << " step " << step;
            EXPECT_EQ(entry.cmdlimiorderdis.isEnabled(), s.distribute) << c.name << " step " << step;
            ++step;
        }
    }
}

TEST(EntryPaneSessions, ALoginThroughTheAccountsWindowEndsWithDistributeEnabledAndSubmitDisabled)
{
    SessionFixture f;
    auto ann = f.add("ann", 71);
    frmlimitorder &entry = f.t->frmlimitorder();
    entry.cmdsubmitlimiorder.setEnabled(true);
    entry.cmdlimiorderdis.setEnabled(false);
    f.t->frmMain().LoginClient("C1"); // connecting, connected, normal
    EXPECT_FALSE(entry.cmdsubmitlimiorder.isEnabled());
    EXPECT_TRUE(entry.cmdlimiorderdis.isEnabled());
    // The fake connects inside Login, before the row reads "Connecting"; the server's own
    // connection report comes later.
    fakeOf(ann).raise().ConnectionState(true);
    fakeOf(ann).raise().AllDataAreLoaded();
    EXPECT_EQ(entryRows(f), joined({"C71:71"}));
}

TEST(PendingPaneSessions, NewLoadedAndDeletedOrdersReachThePaneAndLogoutRemovesTheAccountsRows)
{
    using kestro::LimitOrdersType;
    SessionFixture f;
    auto ann = f.connected("ann", 71);
    auto bob = f.connected("bob", 72);
    for (auto *api : {&fakeOf(ann), &fakeOf(bob)})
        api->addSymbol(7, "EURUSD", 1.2498, 1.25, 4);
    fakeOf(ann).addOrder(501, LimitOrdersType, kestro::BuyType, 1.5, 1.24, 7);
    fakeOf(ann).addOrder(502, LimitOrdersType, kestro::SellStopType, 2, 1.23, 7);
    fakeOf(bob).addOrder(601, LimitOrdersType, kestro::BuyStopType, 0.5, 1.27, 7);

    fakeOf(ann).raise().PendingOrdersLoaded();
    fakeOf(bob).raise().PendingOrdersLoaded();
    const QStringList loaded{"501:71:Buy limit:1.5:EURUSD:1.2400", "502:71:Sell stop:2:EURUSD:1.2300",
                             "601:72:Buy stop:0.5:EURUSD:1.2700"};
    EXPECT_EQ(pendingRows(f), joined(loaded));
    fakeOf(ann).raise().PendingOrdersLoaded(); // loaded again: one row per order, the reloaded ones last
    EXPECT_EQ(pendingRows(f), joined({loaded[2], loaded[0], loaded[1]}));

    const struct
    {
        const char *name;
        std::function<void()> event;
        QStringList rows;
    } steps[] = {
        {"new",
         [&] {
             fakeOf(bob).raise().NewPendingOrder(
                 fakeOf(bob).addOrder(602, LimitOrdersType, kestro::SellType, 3, 1.26, 7));
         },
         {"601:72:Buy stop:0.5:EURUSD:1.2700", "501:71:Buy limit:1.5:EURUSD:1.2400", "502:71:Sell stop:2:EURUSD:1.2300",
          "602:72:Sell limit:3:EURUSD:1.2600"}},
        {"replaced",
         [&] {
             fakeOf(ann).raise().NewPendingOrder(
                 fakeOf(ann).addOrder(501, LimitOrdersType, kestro::BuyType, 4, 1.235, 7));
         },
         {"601:72:Buy stop:0.5:EURUSD:1.2700", "502:71:Sell stop:2:EURUSD:1.2300", "602:72:Sell limit:3:EURUSD:1.2600",
          "501:71:Buy limit:4:EURUSD:1.2350"}},
        {"deleted",
         [&] {
             fakeOf(bob).raise().DeletePendingOrder(
                 fakeOf(bob).addOrder(601, LimitOrdersType, kestro::BuyStopType, 0.5, 1.27, 7));
         },
         {"502:71:Sell stop:2:EURUSD:1.2300", "602:72:Sell limit:3:EURUSD:1.2600", "501:71:Buy limit:4:EURUSD:1.2350"}},
        {"deleted unknown",
         [&] {
             fakeOf(ann).raise().DeletePendingOrder(
                 fakeOf(ann).addOrder(999, LimitOrdersType, kestro::BuyType, 1, 1.2, 7));
         },
         {"502:71:Sell stop:2:EURUSD:1.2300", "602:72:Sell limit:3:EURUSD:1.2600", "501:71:Buy limit:4:EURUSD:1.2350"}},
        {"ann logged out", [&] { f.t->frmMain().LogoutClient("C1"); }, {"602:72:Sell limit:3:EURUSD:1.2600"}},
        {"bob logged out", [&] { f.t->frmMain().LogoutClient("C2"); }, {}},
    };
    for (const auto &s : steps) {
        s.event();
        EXPECT_EQ(pendingRows(f), joined(s.rows)) << s.name;
    }
}

} // namespace
