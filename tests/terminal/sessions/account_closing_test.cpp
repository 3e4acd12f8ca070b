// Closing and cancelling for one account: the close of one position with its refusals, the
// removal of an account's positions from the Trade and Net Trade panes, and the cancel of one
// pending order with the kind held when the operator was asked.

#include "../panes/positions_fixture.h"

#include "platform/numbers.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/question_box.h"
#include "terminal/app/shell.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/sessions/account_closing.h"
#include "terminal/shell/docking_pane.h"

#include <gtest/gtest.h>

namespace {

using namespace positions;

TEST(CloseManagedPosition, RefusalsAreJournalledAndShown)
{
    struct Case
    {
        orbiton::CallingResultsEnum answer;
        double amount;
        QString text; // empty: nothing said
    };
    const Case cases[] = {
        {orbiton::NoPrivilegeResult, 2, "Unable to close position #1234, account 5678 does not have privilege"},
        {orbiton::InvalidAmountResult, 0.5, "Unable to close position #1234, The amount: 0.5 is invalid"},
        {orbiton::InvalidAccountResult, 1, "Unable to close position #1234, account 5678: Invalid Account Result"},
        {orbiton::SuccessResult, 1, ""},
    };
    for (const Case &c : cases) {
        Fixture f;
        fakeOf(f.trading(5678)).answer = c.answer;
        CloseManagedPosition(f.t.terminal(), 1234, c.amount, 5678);
        ASSERT_EQ(f.calls().count("CloseMarketOrder"), 1);
        EXPECT_EQ(f.calls().entries.back().call.arguments,
                  (QVariantList{"1234", platform::numberText(c.amount), ""}));
        const ReportModel &journal = f.t->frmJournal().lvwJournal;
        if (c.text.isEmpty()) {
            EXPECT_EQ(journal.count(), 0);
            EXPECT_TRUE(shownMessages().isEmpty());
        } else {
            ASSERT_EQ(journal.count(), 1);
            EXPECT_EQ(journal.text(1, 1), "5678");
            EXPECT_EQ(journal.text(1, 2), c.text);
            EXPECT_EQ(shownMessages(), QStringList{c.text});
        }
    }
}

// With no session trading the account, nothing is sent and the operator is told; a session that
// trades it, listed after one that does not, sends the close, and of two that trade it the one
// whose API reported the position.
TEST(CloseManagedPosition, GoesThroughASessionThatTradesTheAccount)
{
    Fixture f;
    f.trading(1);
    f.session(5678); // listed, not logged on
    const QString said = "Unable to close position #1234, account 5678 is not connected";
    for (const qint32 account : {5678, 4242}) { // not logged on; no session at all
        CloseManagedPosition(f.t.terminal(), 1234, 1, account);
        EXPECT_EQ(f.calls().count("CloseMarketOrder"), 0);
        const QString text = QString(said).replace("5678", QString::number(account));
        EXPECT_EQ(shownMessages(), QStringList{text});
        EXPECT_EQ(f.t->frmJournal().lvwJournal.text(1, 2), text);
    }
    // Logged on but its load not answered yet: it does not trade the account.
    fakeOf(*f.clients().Item("C2")).logedOn = true;
    CloseManagedPosition(f.t.terminal(), 1234, 1, 5678);
    EXPECT_EQ(f.calls().count("CloseMarketOrder"), 0);
    EXPECT_EQ(shownMessages(), QStringList{said});

    // Loaded, but its selection acts for another account: it does not send for this one.
    SessionProbe::setLoaded(*f.clients().Item("C2"));
    SessionProbe::setSelectedAccount(*f.clients().Item("C2"), 1);
    CloseManagedPosition(f.t.terminal(), 1234, 1, 5678);
    EXPECT_EQ(f.calls().count("CloseMarketOrder"), 0);
    EXPECT_EQ(shownMessages(), QStringList{said});

    f.trading(5678);
    CloseManagedPosition(f.t.terminal(), 1234, 1, 5678);
    ASSERT_EQ(f.calls().count("CloseMarketOrder"), 1);
    EXPECT_EQ(f.calls().entries.back().api, 3);
    EXPECT_TRUE(shownMessages().isEmpty());

    // A later session of the account that reported the position is preferred.
    fakeOf(f.trading(5678)).addPosition(1234, kestro::BuyType, 1, 1.2, 12);
    CloseManagedPosition(f.t.terminal(), 1234, 1, 5678);
    ASSERT_EQ(f.calls().count("CloseMarketOrder"), 2);
    EXPECT_EQ(f.calls().entries.back().api, 4);
    CloseManagedPosition(f.t.terminal(), 999, 1, 5678); // none reported it: the first that trades
    ASSERT_EQ(f.calls().count("CloseMarketOrder"), 3);
    EXPECT_EQ(f.calls().entries.back().api, 3);
    EXPECT_TRUE(shownMessages().isEmpty());
}

TEST(RemoveAccountPositions, TakesTheAccountOutOfBothPanes)
{
    Fixture f;
    f.session(1001);
    f.session(1002);
    f.add(70, kestro::BuyType, 1, 1001, "1.2000", -1, 0, 10);
    f.add(71, kestro::BuyType, 2, 1002, "1.2100", -2, 0, 20);
    f.add(72, kestro::SellType, 1, 1001, "1.3000", 0, 0, 5, 13);
    f.add(73, kestro::BuyType, 0.5, 1001, "1.2200", 0, 0, 1);
    const QStringList otherAccount = {"T71"};

    RemoveAccountPositions(f.t.terminal(), true, 1001); // skip
    EXPECT_EQ(f.rows().count(), 4);

    // The account's session has gone by the time its rows are taken out (a logout).
    f.clients().Remove("C1");
    RemoveAccountPositions(f.t.terminal(), false, 1001);
    EXPECT_EQ(f.tradeKeys(), otherAccount);
    EXPECT_EQ(f.netRow(1, 1001), 0);
    EXPECT_EQ(f.netRow(-1, 1001, 13), 0);
    EXPECT_EQ(f.netRow(-1, CNetPos::TotalRow, 13), 0);
    // The totals now hold the other account alone.
    EXPECT_EQ(f.netCell(1, CNetPos::TotalRow, frmNetTrade::AmountColumn), "2");
    EXPECT_EQ(f.netCell(1, CNetPos::TotalRow, frmNetTrade::AvgPriceColumn), "1.21");
    EXPECT_EQ(f.netCell(1, CNetPos::TotalRow, frmNetTrade::CommColumn), "-2.00");
    EXPECT_EQ(f.netCell(1, CNetPos::TotalRow, frmNetTrade::ProfitColumn), "20.00");
    EXPECT_EQ(f.netCell(1, 1002, frmNetTrade::AmountColumn), "2");
    EXPECT_EQ(f.net().count(), 2);
}

struct CancelFixture : Fixture
{
    CancelFixture()
    {
        f_session = &trading(1001);
        t->frmMain().lvwClients.setText(1, 2, "Connected");
        entry().add("C1001", "1001");
    }
    ReportModel &entry() { return t->frmlimitorder().lvwConClients; }
    CClientAPIManager *f_session;
};

TEST(DeletePendingForAccount, ChoosesTheCancelByTheHeldKind)
{
    struct Case
    {
        QString type, member;
    };
    for (const Case &c : {Case{"Buy(Manage)", "DeleteSLTPOrder"}, Case{"Sell(Manage)", "DeleteSLTPOrder"},
                          Case{"Buy limit", "DeleteLimitOrder"}}) {
        CancelFixture f;
        f.t->mainWindow().shell().BuildShell();
        DockingPane *pane = f.t->mainWindow().shell().GetPane(100001);
        ASSERT_NE(pane, nullptr);
        pane->Close();
        f.t->state().CancelOrderType = c.type;
        f.t->frmlimitorder().DeletePendingForAccount(1001, 555);
        QStringList members = f.calls().members();
        // Questions asked of the API (whether it is logged on, whether it knows the order) send
        // nothing.
        members.removeAll("LogedOn");
        members.removeAll("OrderByID");
        EXPECT_EQ(members, (QStringList{"SetLoginInfo", c.member})) << c.type.toStdString();
        const auto sent = std::find_if(f.calls().entries.rbegin(), f.calls().entries.rend(),
                                       [&](const auto &entry) { return entry.call.member == c.member; });
        ASSERT_NE(sent, f.calls().entries.rend());
        EXPECT_EQ(sent->call.arguments, (QVariantList{"555", ""}));
        // The row was checked while the result was written, and unchecked afterwards.
        EXPECT_EQ(f.entry().text(1, 2), "Success Result");
        EXPECT_FALSE(f.entry().checked(1));
        EXPECT_FALSE(pane->isClosed());
    }
}

TEST(DeletePendingForAccount, TheAnswerUsesTheKindAskedAboutNotTheSelectedRow)
{
    CancelFixture f;
    f.pendingSlTp(555, 70, "1.1", "");
    f.pending().add("P556", "556");
    f.pending().setText(2, 2, "Buy limit");
    // Asked about a stop order; by the time of Yes the operator selected the entry order.
    f.t->state().CancelOrderAccount = 1001;
    f.t->state().CancelOrderNumber = 555;
    f.t->state().CancelOrderType = "Buy(Manage)";
    CQuestionBox &question = f.t->QuestionBox();
    question.Show("Are you sure you want to cancel order number 555?", 3);
    question.m_oMsgBox_ButtonPessed(1);
    question.Hide();
    EXPECT_EQ(f.calls().count("DeleteSLTPOrder"), 1);
    EXPECT_EQ(f.calls().count("DeleteLimitOrder"), 0);
}

TEST(DeletePendingForAccount, NothingSentWithoutATradingSessionAndTheOperatorIsTold)
{
    CancelFixture f;
    f.t->state().CancelOrderType = "Buy limit";
    f.session(1002); // listed, not logged on
    for (const qint32 account : {4242, 1002}) {
        f.t->frmlimitorder().DeletePendingForAccount(account, 555);
        EXPECT_EQ(shownMessages(), QStringList{QStringLiteral("Unable to cancel order #555, account %1 is not connected")
                                                   .arg(account)});
    }
    EXPECT_EQ(f.calls().count("DeleteLimitOrder") + f.calls().count("DeleteSLTPOrder"), 0);
    // A trading session's cancel goes out even when the entry pane has no row to show its result.
    f.entry().remove(1);
    f.t->frmlimitorder().DeletePendingForAccount(1001, 555);
    EXPECT_EQ(f.calls().count("DeleteLimitOrder"), 1);
    EXPECT_TRUE(shownMessages().isEmpty());
}

} // namespace
