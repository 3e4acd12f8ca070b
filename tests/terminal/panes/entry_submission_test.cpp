// The entry-order pane's Submit: its guards, the requests of the three modes, and the result
// written back.

#include "terminal/panes/frm_journal.h"
#include "tests/terminal/panes/entry_order_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using namespace entrytest;

// Only these members count as requests; other calls in the API log are ignored.
const QStringList Requests = {"NewLimitOrder", "UpdateLimitOrder", "NewSLTPOrder", "UpdateSLTPOrder"};

struct SubmitFixture : EntryFixture
{
    SubmitFixture()
    {
        // Accounts 11 and 12 are sessions 1 and 2, the prefixes in the logged requests.
        addAccounts({{11}, {12}});
        t->frmMain().SoundTime = true;
        chooseSymbol("EURUSD");
    }
    // A new entry order of that type, at-price, S/L and T/P with both rows checked and given
    // 0.5 each.
    void fill(int type, const QString &price, const QString &sl = {}, const QString &tp = {})
    {
        chooseType(type);
        frmlimitorder &p = pane();
        p.txtlimitorderammount.setText("1");
        p.txtatprice.setText(price);
        p.txtsl.setText(sl);
        p.txttp.setText(tp);
        // The first distribution entry, so the distribution-type guard passes unless a case clears
        // it.
        p.CBlimitorderdis.setCurrentIndex(0);
        for (qint32 account : {11, 12}) {
            rows().setChecked(row(account), true);
            rows().setText(row(account), 1, "0.5");
        }
    }
    // The requests sent, as "api:member(arguments)".
    QStringList requests()
    {
        // Every argument is written as text and joined with commas, so empty ones leave bare
        // commas, as in "NewLimitOrder(1,7,0.5,1.2,,,,)".
        QStringList sent;
        for (const auto &entry : t.apis().log().entries) {
            if (!Requests.contains(entry.call.member))
                continue;
            QStringList arguments;
            for (const QVariant &a : entry.call.arguments)
                arguments << a.toString();
            sent << QStringLiteral("%1:%2(%3)").arg(entry.api).arg(entry.call.member, arguments.join(','));
        }
        return sent;
    }
    // The pane's post-submit reset leaves both fixture rows unchecked and the amount box empty.
    bool reset() { return !rows().checked(1) && !rows().checked(2) && pane().txtlimitorderammount.text().isEmpty(); }
};

TEST(EntrySubmit, GuardsOfNewOrders)
{
    const struct
    {
        const char *name;
        int type;
        const char *price, *sl, *tp;
        // An optional edit after fill, to break one field per case.
        std::function<void(SubmitFixture &)> change;
        QStringList messages;
        bool reset;
    } cases[] = {
        {"distribution type empty", 0, "1.2", "", "", [](SubmitFixture &f) { f.pane().CBlimitorderdis.setCurrentIndex(-1); },
         {"Alert: Please fill the required fields"}, false},
        {"symbol empty", 0, "1.2", "", "", [](SubmitFixture &f) { f.pane().cblimitordersymbols.setCurrentIndex(-1); },
         {"Alert: Please fill the required fields"}, true},
        {"amount empty", 0, "1.2", "", "", [](SubmitFixture &f) { f.pane().txtlimitorderammount.clear(); },
         {"Alert: Please fill the required fields"}, true},
        {"at-price empty", 0, "", "", "", {}, {"Alert: Please fill the required fields"}, true},
        {"at-price 0", 0, "0", "", "", {}, {}, true},
        {"S/L above a Buy Limit", 0, "1.2", "1.25", "", {}, {"Alert: Invalid Price"}, false},
        {"S/L above a Buy Stop", 2, "1.2", "1.25", "", {}, {"Warning: Invalid Price"}, false},
        {"S/L below a Sell Stop", 3, "1.2", "1.1", "", {}, {"Alert: Invalid Price"}, false},
        {"S/L compared as numbers", 0, "9.5", "10.5", "", {}, {"Alert: Invalid Price"}, false},
        {"S/L equal to the price", 1, "1.2", "1.2", "", {}, {"Alert: Invalid Price"}, false},
        {"T/P on the wrong side", 1, "1.2", "", "1.3", {}, {}, false},
        {"no checked row", 0, "1.2", "", "", [](SubmitFixture &f) { f.pane().uncheckall(); },
         {"Alert: No account selected"}, true},
        // A checked row without an amount stops everything before the first request.
        {"a row without amount", 0, "1.2", "", "", [](SubmitFixture &f) { f.rows().setText(2, 1, ""); },
         {"Alert: Please distribute the amount first"}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SubmitFixture f;
        f.fill(c.type, c.price, c.sl, c.tp);
        // Only cases with an edit run one.
        if (c.change)
            c.change(f);
        // Read before Submit, since the reset may change the shown state.
        const QString type = f.pane().cblimiordertype.currentText();
        f.pane().cmdsubmitlimiorder_Click();
        EXPECT_EQ(takeMessages(), c.messages);
        // Some failed guards reset the pane, others leave it for correction.
        EXPECT_EQ(f.reset(), c.reset);
        // No guard lets a request out.
        EXPECT_TRUE(f.requests().isEmpty());
        // What was typed is kept for the journal line, whatever the outcome.
        EXPECT_EQ(f.pane().SubmittedPrice, c.price);
        EXPECT_EQ(f.pane().SubmittedSL, c.sl);
        EXPECT_EQ(f.pane().SubmittedType, type);
    }
}

TEST(EntrySubmit, OneOrderPerCheckedRowWithItsSessionsSymbolNumber)
{
    const struct
    {
        int type;
        int code;
        // code is the side value sent first for each type: 1 Buy Limit, −1 Sell Limit, 2 Buy Stop,
        // −2 Sell Stop.
        const char *price, *sl, *tp;
    } cases[] = {{0, 1, "1.2", "1.1", "1.3"}, {1, -1, "1.3", "", ""}, {2, 2, "1.3", "1.2", ""}, {3, -2, "1.2", "", "1.1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        SubmitFixture f;
        // The third account does not know the symbol, and its API refuses the number 0; the
        // fourth account's session numbers it differently.
        f.addAccounts({{13, 1000, 1000, false}, {14, 1000, 1000, false}});
        // Account 13's session refuses the new order as if its symbol number were invalid.
        f.api(13).answers["NewLimitOrder"] = orbiton::InvalidSymbolIDResult;
        // Account 14's session knows EURUSD as number 9, which its request must carry instead of
        // 7.
        f.api(14).addSymbol(9, "EURUSD", 1.2498, 1.25);
        f.fill(c.type, c.price, c.sl, c.tp);
        for (qint32 account : {13, 14}) {
            f.rows().setChecked(f.row(account), true);
            f.rows().setText(f.row(account), 1, "0.2");
        }

        f.pane().cmdsubmitlimiorder_Click();

        // S/L and T/P follow the price, then two empty arguments.
        const QString tail = QStringLiteral(",%1,%2,,").arg(c.sl, c.tp);
        // One request per checked row, in session order, with each row's own amount and its
        // session's symbol number.
        EXPECT_EQ(f.requests(), (QStringList{
                                    QStringLiteral("1:NewLimitOrder(%1,7,0.5,%2").arg(c.code).arg(c.price) + tail + ")",
                                    QStringLiteral("2:NewLimitOrder(%1,7,0.5,%2").arg(c.code).arg(c.price) + tail + ")",
                                    QStringLiteral("3:NewLimitOrder(%1,0,0.2,%2").arg(c.code).arg(c.price) + tail + ")",
                                    QStringLiteral("4:NewLimitOrder(%1,9,0.2,%2").arg(c.code).arg(c.price) + tail + ")",
                                }));
        // The API's refusal is the one thing told.
        EXPECT_EQ(takeMessages(), QStringList{"Alert: Unable to place entry order, account 13: Invalid SymbolID"});
        EXPECT_TRUE(f.reset());
        // Accepted rows get "Success Result", refused ones the API's reason.
        EXPECT_EQ(f.result(11), "Success Result");
        EXPECT_EQ(f.result(13), "Invalid SymbolID");
    }
}

TEST(EntrySubmit, UpdatesRedistributeAndGoThroughTheAccountsSession)
{
    SubmitFixture f;
    f.addAccounts({{13}});
    // The first session goes: the others are renumbered; the rows stay the accounts'.
    f.pane().Remove(11);
    f.clients().Remove("C1");
    // Order 345 is a 0.05-lot Sell Stop at 1.2 with T/P 1.3, for account 13.
    f.t->frmPending().AddOrder(f.order(345, kestro::LimitOrdersType, kestro::SellStopType, 0.05, 1.2, 0, 1.3), 13);
    f.t->frmPending().lvwPendingView().selectPosition(1);
    f.pane().cmdcancel_Click();
    // The pane resets first, then takes the pending row selected in the pending list.
    f.pane().EdirMode();
    // The API refuses the update as an invalid amount.
    f.api(13).answers["UpdateLimitOrder"] = orbiton::InvalidAmountResult;

    // A Sell Stop's sides are not checked here: the T/P above the price goes out.
    f.pane().cmdsubmitlimiorder_Click();

    // 0.05 at one decimal becomes 0, which the API refuses.
    EXPECT_EQ(f.requests(), (QStringList{"3:UpdateLimitOrder(345,0,1.2,,1.3000,,)"}));
    EXPECT_EQ(f.result(13), "Invalid Lots");
    EXPECT_EQ(takeMessages(), QStringList{"Alert: Unable to change order #345, account 13: Invalid Lots"});
    EXPECT_TRUE(f.reset());
    EXPECT_EQ(f.pane().EntryMode, "");

    // A Buy Limit's S/L is checked: nothing is sent.
    f.t->frmPending().AddOrder(f.order(346, kestro::LimitOrdersType, kestro::BuyType, 1, 1.2, 1.3), 12);
    f.t->frmPending().lvwPendingView().selectPosition(f.t->frmPending().lvwPending.position("P346"));
    f.pane().cmdcancel_Click();
    f.pane().EdirMode();
    f.pane().cmdsubmitlimiorder_Click();
    EXPECT_EQ(takeMessages(), (QStringList{"Alert: Invalid Price"}));
    // Still only the earlier request: the S/L check stopped this one.
    EXPECT_EQ(f.requests().size(), 1);
}

// An order of an account that no session trades (nor lists in the pane): nothing is sent, and
// the journal and a message name the order.
TEST(EntrySubmit, AnUpdateForAnAccountWithoutATradingSessionSendsNothingAndSaysSo)
{
    SubmitFixture f;
    // Account 99 has neither a session nor a pane row.
    f.t->frmPending().AddOrder(f.order(345, kestro::LimitOrdersType, kestro::BuyType, 1, 1.2), 99);
    f.t->frmPending().lvwPendingView().selectPosition(1);
    f.pane().cmdcancel_Click();
    f.pane().EdirMode();
    f.pane().cmdsubmitlimiorder_Click();
    const QString said = "Unable to change order #345, account 99 is not connected";
    EXPECT_EQ(takeMessages(), (QStringList{"Alert: " + said}));
    const ReportModel &journal = f.t->frmJournal().lvwJournal;
    ASSERT_GE(journal.count(), 1);
    // Journal column 1 is the account and column 2 the text.
    EXPECT_EQ(journal.text(1, 1), "99");
    EXPECT_EQ(journal.text(1, 2), said);
    EXPECT_TRUE(f.requests().isEmpty());
    EXPECT_EQ(f.pane().EntryMode, "");
}

// The S/L-T/P request follows where the mode came from, never a selection elsewhere.
struct SltpFixture : SubmitFixture
{
    // Reuses position 77 if listed, else adds a Buy for account 12. It resets the pane, enters
    // S/L-T/P mode from that row and types S/L 1.2 and T/P 1.3.
    void fromPosition(const QString &sl, const QString &tp)
    {
        int position = t->frmTrade().lvwOpenPos.position("T77");
        if (position == 0)
            position = addPosition(77, 12, "Buy", "0.5", "1.2345", sl, tp);
        pane().cmdcancel_Click();
        pane().EditLimitInterface(position);
        pane().txtsl.setText("1.2");
        pane().txttp.setText("1.3");
    }
    QString positionCells()
    {
        const ReportModel &positions = t->frmTrade().lvwOpenPos;
        const int row = positions.position("T77");
        // The position's S/L and T/P cells, as "S/L|T/P".
        return positions.text(row, 8) + "|" + positions.text(row, 9);
    }
};

TEST(EntrySubmitSltp, APositionWithoutSlTpGetsANewOrderAndItsRowTheTexts)
{
    SltpFixture f;
    f.fromPosition("", "");
    // Every position update replaces the row; the result still finds the position.
    ReportModel &positions = f.t->frmTrade().lvwOpenPos;
    // Row T77 is re-added after T78, so its row number changes. The result must be written by key.
    positions.remove(QStringLiteral("T77"));
    f.addPosition(78, 12, "Buy", "1", "1.3");
    f.addPosition(77, 12, "Buy", "0.5", "1.2345");
    f.pane().cmdsubmitlimiorder_Click();
    // The position's ticket, lots 0.5, then the typed S/L and T/P.
    EXPECT_EQ(f.requests(), (QStringList{"2:NewSLTPOrder(77,0.5,1.2,1.3,)"}));
    EXPECT_EQ(f.positionCells(), "1.2|1.3");
    EXPECT_EQ(positions.text(positions.position("T78"), 8), "");
    EXPECT_TRUE(f.reset());
}

TEST(EntrySubmitSltp, APositionWithSlTpUpdatesItsManageOrder)
{
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "Manage order listed" : "none listed");
        SltpFixture f;
        // A plain limit order of the same account, which must not be taken for the manage order.
        f.t->frmPending().AddOrder(f.order(901, kestro::LimitOrdersType, kestro::BuyType, 1, 1.2), 12);
        if (listed)
            f.t->frmPending().AddOrder(f.order(805, kestro::SlTpType, kestro::SellType, 0.5, 0, 1.1, 1.4, 77), 12);
        f.fromPosition("1.1000", "1.4000");
        f.pane().cmdsubmitlimiorder_Click();
        // With its manage order listed the position's order is updated; without it a new order is
        // placed for ticket 77.
        EXPECT_EQ(f.requests(), (QStringList{listed ? "2:UpdateSLTPOrder(805,0.5,1.2,1.3,)"
                                                    : "2:NewSLTPOrder(77,0.5,1.2,1.3,)"}));
    }
}

TEST(EntrySubmitSltp, AManageOrderFromThePendingListIsUpdatedUnderItsNumber)
{
    SltpFixture f;
    // The order's number is no ticket: sent as a new order it would name a position that
    // does not exist.
    f.addPosition(77, 12, "Sell", "0.5", "1.2345");
    f.addPosition(55, 11, "Buy", "1", "1.2");
    f.t->frmPending().AddOrder(f.order(801, kestro::SlTpType, kestro::BuyType, 0.5, 0, 1.3, 1.2, 77), 12);
    f.t->frmPending().lvwPendingView().selectPosition(1);
    // A stale managed row that the pending-list path must ignore.
    f.pane().ManagedPositionRow = "T55"; // left from an earlier set-up
    f.pane().EdirMode();
    f.pane().txtsl.setText("1.31");
    // Blanks the S/L cell, so a pane write to the position row would show.
    f.t->frmTrade().lvwOpenPos.setText(f.t->frmTrade().lvwOpenPos.position("T77"), 8, "");

    f.pane().cmdsubmitlimiorder_Click();

    EXPECT_EQ(f.requests(), (QStringList{"2:UpdateSLTPOrder(801,0.5,1.31,1.2000,)"}));
    // Its refreshed pending row updates the position; the pane writes no position row.
    EXPECT_EQ(f.positionCells(), "|1.2000");
    const ReportModel &positions = f.t->frmTrade().lvwOpenPos;
    EXPECT_EQ(positions.text(positions.position("T55"), 8), "");
}

TEST(EntrySubmitSltp, OnlyTheFirstCheckedRowAndNoneWithoutOne)
{
    SltpFixture f;
    f.fromPosition("", "");
    // Account 11 is checked too; its session 1 goes first.
    f.rows().setChecked(f.row(11), true); // two checked rows
    f.pane().cmdsubmitlimiorder_Click();
    EXPECT_EQ(f.requests(), (QStringList{"1:NewSLTPOrder(77,0.5,1.2,1.3,)"}));

    f.fromPosition("", "");
    // Now no row is checked.
    f.pane().uncheckall();
    f.pane().cmdsubmitlimiorder_Click();
    EXPECT_EQ(takeMessages(), (QStringList{"Alert: No selected account"}));
    EXPECT_EQ(f.requests().size(), 1);
    // The refusal still resets the mode.
    EXPECT_EQ(f.pane().EntryMode, "");
}

TEST(EntrySubmit, ASuccessIsJournalledWithWhatWasTyped)
{
    SubmitFixture f;
    f.fill(0, "1.2", "1.1", "");
    // Only account 11 submits, so one journal line is written.
    f.rows().setChecked(f.row(12), false);
    f.pane().cmdsubmitlimiorder_Click();
    const ReportModel &journal = f.t->frmJournal().lvwJournal;
    ASSERT_EQ(journal.count(), 1);
    // The line has the form "Request <type> <symbol> at <price> ( SL= <sl> TP= <tp> )", with an
    // empty T/P left blank.
    EXPECT_EQ(journal.text(1, 2), "Request Buy Limit EURUSD at 1.2 ( SL= 1.1 TP=  )");
}

} // namespace

namespace {

TEST(EntrySubmit, ARowWithoutATradingSessionIsSkippedAndSaid)
{
    SubmitFixture f;
    f.fill(0, "1.2");
    // A pane row with no session behind it.
    f.pane().Add(99, "", 0); // no accounts-list row, no session
    f.rows().setChecked(f.row(99), true);
    f.rows().setText(f.row(99), 1, "0.5");
    f.pane().cmdsubmitlimiorder_Click();
    // The accounts with sessions are still sent, in order.
    EXPECT_EQ(f.requests(), (QStringList{"1:NewLimitOrder(1,7,0.5,1.2,,,,)", "2:NewLimitOrder(1,7,0.5,1.2,,,,)"}));
    EXPECT_EQ(takeMessages(), QStringList{"Alert: Unable to place entry order, account 99 is not connected"});
    EXPECT_TRUE(f.reset());
}

} // namespace
