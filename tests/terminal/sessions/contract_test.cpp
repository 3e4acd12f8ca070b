// Calls every member that the windows, the sessions and the panes use of one another, with
// the names and argument orders the terminal settled on. Compiling this is most of the check;
// running it shows that the empty members answer their types' empty values without harm.

#include "terminal/app/frm_sure.h"
#include "terminal/app/question_box.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_about_kestro.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/frm_price_changed.h"
#include "terminal/sessions/login_options.h"
#include "tests/support/terminal/message_windows.h"
#include "tests/support/terminal/test_terminal.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using testsupport::closeMessages;
using testsupport::FakeClientApi;
using testsupport::openMessages;

// Each visible top-level widget is listed as "class:title". Tests compare this list before and
// after their calls to show that nothing they opened stays open.
QStringList visibleWindows()
{
    QStringList names;
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            names << QString::fromLatin1(w->metaObject()->className()) + ":" + w->windowTitle();
    return names;
}

// The fixture builds one session straight from the terminal and a fake API, outside the accounts
// window's registry. It seeds one symbol with ID 1, one open position with ticket 10 and one limit
// order with ID 20. The handles returned by the seeding calls are kept for the calls that need
// them.
class ContractTest : public ::testing::Test
{
protected:
    ContractTest()
    {
        session = std::make_shared<CClientAPIManager>(t.terminal(), t->makeClientApi());
        // dynamic_cast to a pointer yields null when the API is not the fake. The seeding calls
        // below then use it without a check.
        api = dynamic_cast<FakeClientApi *>(&session->ClientAPIF());
        symbol = api->addSymbol(1, "EURUSD", 1.1, 1.1002);
        position = api->addPosition(10, kestro::BuyType, 1, 1.1, 1);
        order = api->addOrder(20, kestro::LimitOrdersType, kestro::BuyType, 1, 1.09, 1);
    }

    testsupport::TestTerminal t;
    std::shared_ptr<CClientAPIManager> session;
    FakeClientApi *api = nullptr;
    orbiton::COSymbol symbol;
    orbiton::COOpenPosition position;
    orbiton::COOrder order;
};

TEST_F(ContractTest, ClientApiSeam)
{
    ClientApi &a = session->ClientAPIF();
    // Both accessors return the same API object.
    EXPECT_EQ(&a, &session->CLAPICLASS());
    a.SetLoginInfo("ann", "secret", "127.0.0.1", 4000);
    a.Login();
    EXPECT_TRUE(a.LogedOn());
    EXPECT_EQ(a.SelectAccount(70), orbiton::SuccessResult);
    double v[7] = {1, 2, 3, 4, 5, 6, 7};
    // SelectAccount accepts account 70, but AccountSummaries refuses it. On that refusal it leaves
    // all seven outputs as they were.
    EXPECT_EQ(a.AccountSummaries(70, v[0], v[1], v[2], v[3], v[4], v[5], v[6]), orbiton::InvalidAccountResult);
    EXPECT_EQ(v[6], 7); // untouched on a refusal
    EXPECT_EQ(a.SymbolsCount(), 1);
    EXPECT_EQ(a.SymbolByIndex(1)->Name(), "EURUSD");
    // Index lookups count from 1, so with one symbol, index 2 gives nothing.
    EXPECT_FALSE(a.SymbolByIndex(2));
    EXPECT_EQ(a.SymbolByID(1)->ID(), 1);
    EXPECT_FALSE(a.SymbolByName("GBPUSD"));
    EXPECT_EQ(a.OpenPositionsCount(), 1);
    EXPECT_EQ(a.OpenPositionByIndex(1)->Ticket(), 10);
    EXPECT_EQ(a.OpenPositionByTicket(10)->SymbolName(), "EURUSD");
    EXPECT_EQ(a.OrdersCount(), 1);
    EXPECT_EQ(a.OrderByIndex(1)->OrderID(), 20);
    EXPECT_FALSE(a.OrderByID(21));
    EXPECT_EQ(a.GMTOffset(), 0);
    EXPECT_EQ(a.ServerGMTOffset(), 0);
    // An unknown limit or stop offset reads as -1.
    EXPECT_EQ(a.LimitOffset(1), -1);
    EXPECT_EQ(a.StopOffset(1), -1);
    a.NewMarketOrder(kestro::SellType, 1, 0.5, "", "");
    a.NewLimitOrder(kestro::BuyStopType, 1, 0.5, 1.2, QString(), QString(), "", "");
    a.UpdateLimitOrder(20, 0.5, 1.21, QString(), QString(), "", "");
    a.DeleteLimitOrder("20,21", "");
    a.NewSLTPOrder(10, 1, 1.05, QString(), "");
    a.UpdateSLTPOrder(30, 1, 1.05, 1.2, "");
    a.DeleteSLTPOrder("30", "");
    a.CloseMarketOrder("10", "1", "");
    a.AcceptOrder(40);
    a.RejectOrder(40);
    a.Disconnect();
    const QStringList calls = api->log().members();
    for (const char *member :
         {"SetLoginInfo", "Login", "SelectAccount", "AccountSummaries", "NewMarketOrder", "NewLimitOrder",
          "UpdateLimitOrder", "DeleteLimitOrder", "NewSLTPOrder", "UpdateSLTPOrder", "DeleteSLTPOrder",
          "CloseMarketOrder", "AcceptOrder", "RejectOrder", "Disconnect"})
        EXPECT_TRUE(calls.contains(member)) << member;
    // Arguments keep the API's order.
    const auto market = std::find_if(api->log().entries.begin(), api->log().entries.end(),
                                     [](const auto &e) { return e.call.member == "NewMarketOrder"; });
    // The logged arguments follow the call's order: SellType is logged as -1, then symbol 1,
    // amount 0.5, and the two empty strings.
    EXPECT_EQ(market->call.arguments, (QVariantList{-1, 1, 0.5, QString(), QString()}));
}

// Clients returns the same registry on every call. Item finds a session either by its key "C1" or
// by its index 1.
TEST_F(ContractTest, AccountsWindowAndSessions)
{
    ASSERT_EQ(visibleWindows(), QStringList());
    frmMain &m = t->frmMain();
    CClientAPIManagers &c = m.Clients();
    EXPECT_EQ(&c, &t->frmMain().Clients());
    const auto session = c.Add("127.0.0.1", 4000, "ann", "secret", false, 70, "");
    ASSERT_TRUE(session);
    EXPECT_EQ(c.Item(QVariant("C1")), session);
    EXPECT_EQ(c.Item(QVariant(1)), session);
    EXPECT_EQ(c.Count(), 1);
    EXPECT_EQ(c.Children().size(), 1u);
    // AddToListView2 with a key that already has a row adds nothing.
    c.AddToListView2(1, "ANN", 70, false); // the key is taken: no second row
    EXPECT_EQ(m.lvwClients.count(), 1);
    // Removing a session also drops its row from the list.
    c.Remove("C1");
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(m.lvwClients.count(), 0);
    // The clear and re-arrange calls are run on an empty registry and leave the count at 0.
    c.RClear(QVariant(1));
    c.Clear();
    c.ReArrangeList();
    c.ReArrangeList(2);
    EXPECT_EQ(c.Count(), 0);
    c.BuyFunction();
    c.SellFunction();
    // Buy and Sell with no selected row each open a "No account selected" message, which is then
    // closed.
    EXPECT_EQ(openMessages(), (QStringList{"No account selected", "No account selected"}));
    closeMessages();
    EXPECT_FALSE(c.Check_Visibility("EURUSD", "70"));
    c.Limit_Offset(1);
    c.Stop_Offset(1);
    c.Result(orbiton::InvalidAmountResult, 70, "C1");
    // An invalid-amount result leaves the order pane enabled.
    EXPECT_TRUE(t->frmorder().isEnabled());

    m.SoundTime = true;
    m.setDisplayed(true);
    EXPECT_TRUE(m.Displayed());
    m.setMessage("text");
    m.addToListView("ann", 70, false, "", "", 1);
    ASSERT_EQ(m.lvwClients.count(), 1);
    EXPECT_EQ(m.lvwClients.text(1), "01");
    EXPECT_EQ(m.lvwClients.text(1, 1), "ANN");
    // ReturnList gives the list position of the row holding account 70.
    EXPECT_EQ(m.ReturnList("70"), 1); // the row of account 70 just added
    m.savedListViw();
    EXPECT_EQ(t.folder().read("savelvinfo.buf"), ""); // the dialog's fields are empty
    m.FillServers();
    m.LoginClient("C1"); // a row without a session: nothing starts
    m.LogoutClient("C1");
    m.MnuConnecte_Click();
    m.MnuDisconnecte_Click();
    m.mnuRemove_Click();
    EXPECT_EQ(t.apis().log().count("Login"), 0);
    m.MnuAbout_Click();
    EXPECT_TRUE(t->frmAboutKestro().isVisible());
    t->frmAboutKestro().hide();
    m.mnusaveas_Click();
    m.mnuclear_Click();
    m.Result(orbiton::SuccessResult, "C1", 70);
    m.ValidateData();
    // The symbol is not marked visible for row 1.
    EXPECT_FALSE(m.VisibilityFlag(1, "EURUSD"));
    m.Distribute(1.5, 0, symbol);
    m.Distribute(1.5, 2, std::nullopt);
    qint16 key = 46;
    EXPECT_EQ(m.askycodekeypress(key, "1"), 46); // a first point passes
    m.clearammountfromlistview();
    m.textchanged();
    CLoginOptions &servers = m.loginOptions();
    // No SERVER.BUF was written for this test, so the server list is empty. The current-server
    // getters are still called on it.
    EXPECT_EQ(servers.Servers(), 0);
    servers.CurrentServerIndex();
    servers.CurrentServerDesc();
    servers.CurrentServerIP();
    servers.CurrentServerPort();

    CClientAPIManager &s = *session;
    s.m_lAccount = 70;
    s.pass = "secret";
    s.setKey(3);
    EXPECT_EQ(s.key(), 3);
    // A session that was not added through the registry has no list item and reads 0.
    EXPECT_EQ(s.ClientListItem(), 0);
    double v[7] = {};
    s.Summary(70, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    // SummaryDesc prints each figure with two decimals after its label, with two spaces between
    // parts.
    EXPECT_EQ(s.SummaryDesc(1, 2, 3), "Balance: 1.00  Equity: 2.00  EffMargin: 3.00");
    // An unknown symbol name gives ID 0.
    EXPECT_EQ(s.GetIDByName("NONE"), 0);
    s.DisInvalidAcc("C3");
    EXPECT_EQ(s.ResultDescription(orbiton::NotEnoughMoney), "Not enough money");
    s.BuySellDesc(kestro::BuyType);
    s.RemoveData("1");
    s.LoadMWPprices();

    frmaccount &account = t->frmaccount();
    account.EditMode = true;
    account.txtusername.setText("ann");
    account.txtpassword.setText("secret");
    account.txtaccount.setText("70");
    account.CBServer.setCurrentText("127.0.0.1:4000");
    account.setEnabled(true);
    account.cmdLoginAA_Click();
    account.cmdcancel_Click();
    // Cancel hides the account dialog after the edit-mode login click.
    EXPECT_FALSE(account.isVisible());
    // The test terminal has no company name.
    EXPECT_TRUE(t->frmAboutKestro().CompanyName().isEmpty());
    t->frmAboutKestro().ShowForm();
    t->frmAboutKestro().hide();

    frmPriceChanged &requote = s.PriceChanged();
    // PriceChanged returns the same dialog on each call. SetData fills it and shows it.
    EXPECT_EQ(&requote, &s.PriceChanged());
    requote.SetData(s, 40, 70, kestro::BuyType, 1, symbol, 1.1, 1.1005, 0, 5, 5);
    EXPECT_TRUE(requote.isVisible());
    requote.cmdAccept_Click();
    requote.cmdReject_Click();
    requote.hide();

    // Nothing this test opened stays open for the next one.
    closeMessages();
    // The confirmation dialog is hidden too, so the final check sees no window left.
    t->frmSure().hide();
    EXPECT_EQ(visibleWindows(), QStringList());
}

TEST_F(ContractTest, StartUpModuleFields)
{
    // A fresh state holds a terminal offset of 123, no reference session, no symbol table and
    // seven zero totals.
    TerminalState &state = t->state();
    EXPECT_EQ(state.TerminalGMTOffset, 123);
    EXPECT_EQ(state.TerminalServerGMTOffset, 0);
    // ReferenceSession is a weak reference: assigning the session below does not keep it alive.
    EXPECT_TRUE(state.ReferenceSession.expired());
    EXPECT_FALSE(state.TerminalSymbols);
    state.ReferenceSession = session;
    // TerminalSymbols is optional and must be emplaced before use. Its Add refuses a key that is
    // already taken and returns false.
    state.TerminalSymbols.emplace();
    EXPECT_TRUE(state.TerminalSymbols->Add("1", symbol));
    EXPECT_FALSE(state.TerminalSymbols->Add("1", symbol));
    EXPECT_EQ(state.TerminalSymbols->Item("1")->Name(), "EURUSD");
    EXPECT_FALSE(state.TerminalSymbols->Item("2"));
    for (double *total : {&state.TotalBalance, &state.TotalFltPL, &state.TotalCredit, &state.TotalEquity,
                          &state.TotalMarginReq, &state.TotalMarginLevel, &state.TotalFreeMargin})
        EXPECT_EQ(*total, 0);
    state.LotDecimals = "1";
    state.CloseResultText = "";
    state.CancelOrderAccount = 70;
    state.CancelOrderNumber = 20;
    state.PendingRightButton = false;
    // The shared service objects, one of each.
    EXPECT_EQ(&t->QuestionBox(), &t->QuestionBox());
    t->Journal().setDisplayed(true);
    t->OpenPos().setDisplayed(true);
    t->NetPos().setDisplayed(true);
    t->PendingOrds().setDisplayed(true);
    // The net pane reports zero profit when no positions have been added to it.
    EXPECT_EQ(t->NetPos().caluclate_profit("EURUSD", "Buy"), 0);
    t->FileProcess();
    t->StringValues();
    t->Generals();
}

TEST_F(ContractTest, ShellWindows)
{
    t->frmJournal().Add("Request Buy Limit EURUSD at 1.2", 70, true);
    t->frmJournal().addToListView("10:00", 70, "message", true);
    t->frmJournal().setColumnWidthsPer("15,15,68");
    CJournal &journal = t->Journal();
    journal.Add("message", 70);
    journal.addToListView("10:00", "message", 70);
    journal.setVID(70);
    journal.ClearFile();
    journal.FileName(70);
    journal.ClearList();
    CQuestionBox &question = t->QuestionBox();
    question.Show("Are you sure?", 3);
    // Show keeps the question type it was given.
    EXPECT_EQ(question.QuestionType(), 3);
    question.m_oMsgBox_ButtonPessed(2);
    question.Hide();
    t->frmSure().GeneralQuestionMsg("Logout All");
    t->frmSure().cmd1_Click();
    t->frmSure().cmd2_Click();
}

TEST_F(ContractTest, Panes)
{
    frmorder &o = t->frmorder();
    // Order pane rows are keyed by account, so Remove(70) drops the row just added.
    o.Add(70, "", 0); // the sessions' (account, "", 0): an empty amount and result 0
    o.Remove(70);
    o.addNote("Not enough money", 70);
    o.UpdateResult("Done", 70);
    o.updateAmount(70, 0.5, "C70");
    o.Enableds(true);
    o.setDisplayed(true);
    // The list move is fed the pane's own delta.
    o.MoveTxtLvw(o.GetLvwDeltaX());

    frmlimitorder &l = t->frmlimitorder();
    l.Add(70, "", 0);
    l.Remove(70);
    l.addNote("Invalid Price", 70);
    l.updateAmount(70, 0.5, "C70");
    l.clearresult();
    l.uncheckall();
    l.limitorderpricechange();
    l.cmdcancel_Click();
    l.clearFrmlimit();
    l.EdirMode();
    l.ManageSuccSLTPResult();
    l.Distribute(1, 0, symbol);
    // The limit pane's public edit fields are set directly to show they stay writable.
    l.EntryMode = frmlimitorder::SltpMode;
    l.PositionSide = "Buy";
    l.EditedAmount = "1";
    l.EditFlag = true;
    l.EditOrderID = 10;
    l.CurrentSymbol = symbol;
    l.ManagedPositionRow = "T10";
    l.SubmittedType = "Buy Limit";
    l.SubmittedSymbol = "EURUSD";
    l.SubmittedPrice = "1.2";
    l.SubmittedSL = "";
    l.SubmittedTP = "";

    t->frmMW().setDisplayed(true);
    t->frmMW().setColumnWidthsPer("20,15,15,15,15,15");

    frmTrade &trade = t->frmTrade();
    trade.AddPosition(position, 70);
    trade.RemovePosition(10, 70);
    trade.RemovePending(10);
    trade.closeAllse();
    trade.lbmSummaries.setText("");
    trade.chkAll.setChecked(false);

    frmPending &pending = t->frmPending();
    pending.AddOrder(order, 70);
    pending.Add(50, 70, "CP", kestro::BuyType, 1, symbol, 1.1, 0, 0, "01/02/2026 10:00:00", 10);
    pending.Remove(50);
    pending.Removeorder(20);
    pending.removeClientinfo(70);
    pending.Updateaccount();
    pending.UpdateSlTp();

    frmClosePos &close = t->frmClosePos();
    close.Add(70);
    close.CloseSymbols_Click();
    close.RefreshPrice(1.1002, 1.1);
    close.Remove();
    close.searchpos(10, "Closing has been rejected");
    // A pending close maps the ticket key "60" to 10 before closepos and close_single run.
    close.PendingCloseTickets.insert("60", 10);
    close.closepos();
    close.close_single();
    // None of the pane calls above adds a row to the net trade list.
    EXPECT_EQ(t->frmNetTrade().lvwNetPos.count(), 0);
}

} // namespace
