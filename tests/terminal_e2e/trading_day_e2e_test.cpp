// One scripted trading day of the whole terminal against the simulated broker: the start-up
// on a data folder of its own, market orders for two accounts, prices, closing, entry orders,
// S/L and T/P, requotes, a re-route and a server disconnect, logging out and removing the
// accounts, and the layout kept over the exit. Each step is checked on the panes' models and
// on what the broker received.

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/frm_sure.h"
#include "terminal/app/question_box.h"
#include "terminal/app/shell.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/frm_price_changed.h"
#include "terminal/sessions/login_options.h"
#include "terminal/sessions/login_progress.h"
#include "terminal/sessions/start_up.h"
#include "terminal/shell/box_helpers.h"
#include "terminal/shell/docking_pane.h"
#include "terminal/shell/refresh_scheduler.h"
#include "terminal/shell/shell_ids.h"
#include "tests/support/terminal/demo_home.h"
#include "tests/support/terminal/message_windows.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

#include <QProgressBar>

namespace {

using namespace marvane;
using testsupport::BrokerRequest;

constexpr int AccountsFiguresColumn = 5;
constexpr int OrderAmountColumn = 1;
constexpr int OrderResultColumn = 2;

class TradingDay : public ::testing::Test
{
public:
    TradingDay() : f(terminale2e::brokerData(QStringLiteral(MARVANE_TEST_DATA "/trading_day.broker")), false) {}
    ~TradingDay() override { testsupport::closeMessages(); }

    // The requests of that token that alice's and bob's connections sent, alice's first.
    QList<BrokerRequest> sent(qint16 token) const
    {
        QList<BrokerRequest> found;
        for (const QString &user : {QStringLiteral("alice"), QStringLiteral("bob")}) {
            for (const BrokerRequest &r : f.broker.requestsOf(user)) {
                if (r.token == token)
                    found << r;
            }
        }
        return found;
    }
    // The column of a list, top to bottom, joined by "|".
    static std::string column(const ReportModel &list, int column)
    {
        QStringList cells;
        for (int row = 1; row <= list.count(); ++row)
            cells << list.text(row, column);
        return cells.join(u'|').toStdString();
    }
    // The first row whose cell in that column reads `text`; 0 when none does.
    static int rowOf(const ReportModel &list, int column, const QString &text)
    {
        for (int row = 1; row <= list.count(); ++row) {
            if (list.text(row, column) == text)
                return row;
        }
        return 0;
    }
    // Account 101's position: the two accounts' answers may come in either order.
    int alicesTrade() { return rowOf(trades(), frmTrade::AccountColumn, QStringLiteral("101")); }
    std::string journal() { return column(f.t->frmJournal().lvwJournal, 2); }
    ReportModel &trades() { return f.t->frmTrade().lvwOpenPos; }
    ReportModel &pending() { return f.t->frmPending().lvwPending; }
    frmlimitorder &entry() { return f.t->frmlimitorder(); }
    ReportModel &net() { return f.t->frmNetTrade().lvwNetPos; }
    frmClosePos &closePane() { return f.t->frmClosePos(); }
    ClosePosGrid &grid() { return f.t->frmClosePos().MSH; }
    // The close grid's rows as their account ("101") or their ticket ("#9001"), top to bottom.
    std::string gridShape()
    {
        QStringList out;
        for (int row = 1; row < grid().Rows(); ++row) {
            const QString account = grid().TextMatrix(row, 0);
            out << (account.isEmpty() ? QStringLiteral("#%1").arg(frmClosePos::ticketOf(grid().TextMatrix(row, 1)))
                                      : account);
        }
        return out.join(u'|').toStdString();
    }
    std::vector<double> totals()
    {
        const TerminalState &s = f.t->state();
        return {s.TotalBalance,   s.TotalFltPL,       s.TotalCredit,    s.TotalEquity,
                s.TotalMarginReq, s.TotalMarginLevel, s.TotalFreeMargin};
    }
    std::vector<double> shares()
    {
        std::vector<double> sum(7, 0.0);
        for (const auto &session : f.clients().Children()) {
            const double share[] = {session->preBalance,   session->preFltPL,       session->preCredit,
                                    session->preEquity,    session->preMarginReq,   session->preMarginLevel,
                                    session->preEffMargin};
            for (size_t i = 0; i < 7; ++i)
                sum[i] += share[i];
        }
        return sum;
    }
    ReportModel &orderRows() { return f.t->frmorder().lvwConClients; }
    void runBatch() { f.t->refresh().runBatch(); }

    // The start-up with alice (101) and bob (201) saved with automatic login.
    void start();
    // 1 lot of EURUSD spread in equal parts over both accounts, then Buy.
    void buyForBoth();
    // A price push to both accounts.
    void movePrices();
    // S/L and T/P of alice's position set from its Trade row, then changed through its Manage
    // row in the pending list.
    void stopLossTakeProfit();
    // A buy limit order for both accounts, edited, then cancelled through the question box.
    void entryOrders();
    // GOLD for alice with the broker requoting: one requote accepted, one left to expire.
    void requotes();
    // alice re-routed to "localhost", then bob sent away by the server.
    void rerouteAndDisconnect();
    // Logout All and Remove All, each answered Yes in the confirmation window.
    void logoutAndRemoveAll();
    // The Journal pane closed, then Exit; a second start on the same folder keeps it closed.
    void exitAndStartAgain();
    // Close All Selected in the close grid, every account ticked, answered Yes.
    void closeAllSelected();

    terminale2e::TerminalBrokerFixture f;
    CClientAPIManagers::Session alice, bob;
};

void TradingDay::start()
{
    QString error;
    ASSERT_TRUE(testsupport::writeDemoFolder(f.t.folder().path(), "127.0.0.1", f.broker.port(), QString(), error))
        << error.toStdString();
    CLoginOptions &options = f.t->frmMain().loginOptions();
    options.saveAccount("alice", "ALICE1", 101, true);
    options.saveAccount("bob", "BOB2", 201, true);

    Main(f.t.terminal());

    CClientAPIManagers &clients = f.clients();
    ASSERT_EQ(clients.Count(), 2);
    alice = clients.Item("C1");
    bob = clients.Item("C2");
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice) && f.loggedIn(bob); }));
    runBatch();
    EXPECT_EQ(f.cell(alice, 3), "101");
    EXPECT_EQ(f.cell(bob, 3), "201");
    EXPECT_NE(f.cell(bob, AccountsFiguresColumn), "");
    const QProgressBar *bar = clients.Progress().bar();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(column(f.t->frmMW().lvmw, 0), "USD|EURUSD|GOLD");
    EXPECT_EQ(f.t->state().TotalBalance, 15250.5);
    EXPECT_TRUE(f.t->frmTrade().lbmSummaries.text().startsWith("Balance:15,250.50"))
        << f.t->frmTrade().lbmSummaries.text().toStdString();
    EXPECT_EQ(f.t->state().LotDecimals, "2"); // settings.buf
}

void TradingDay::buyForBoth()
{
    frmorder &pane = f.t->frmorder();
    ASSERT_EQ(column(orderRows(), 0), "101|201");
    SelectComboItem(pane.cbsymbols, "EURUSD");
    pane.txtammount.setText("1");
    SelectComboItem(pane.CBdis, "Distribute as equal parts");
    for (int row = 1; row <= orderRows().count(); ++row)
        orderRows().setChecked(row, true);
    pane.cmddis_Click();
    EXPECT_EQ(column(orderRows(), OrderAmountColumn), "0.5|0.5");
    ASSERT_TRUE(pane.inOrderMode());

    pane.cmdbuy_Click();
    ASSERT_TRUE(f.waitFor([&] { return trades().count() == 2; }));
    const QList<BrokerRequest> orders = sent(kestro::NEW_ORDER_TOKEN);
    ASSERT_EQ(orders.size(), 2);
    for (const BrokerRequest &order : orders) {
        EXPECT_EQ(order.params.value(2), "2"); // EURUSD
        EXPECT_EQ(order.params.value(4), "0.5");
    }
    runBatch();
    EXPECT_EQ(column(orderRows(), OrderResultColumn), "Market Order Accepted|Market Order Accepted");
    const QStringList lines = QString::fromStdString(journal()).split(u'|');
    for (const QString &id : {QStringLiteral("90001"), QStringLiteral("90002")})
        EXPECT_TRUE(lines.contains("Order #" + id + " [BUY 0.5 EURUSD] has been accepted")) << journal();
    // A row each, in the order the answers came.
    const int alices = alicesTrade();
    const int bobs = rowOf(trades(), frmTrade::AccountColumn, QStringLiteral("201"));
    ASSERT_TRUE(alices && bobs) << column(trades(), frmTrade::AccountColumn);
    EXPECT_EQ(column(trades(), frmTrade::AmountColumn), "0.5|0.5");
    // One net row per account and the total.
    EXPECT_EQ(column(net(), 0), "EURUSD|EURUSD|EURUSD");
    EXPECT_TRUE(pane.isEnabled());

    // The close grid: each account with its position under it.
    SelectComboItem(closePane().CloseSymbols, "EURUSD");
    EXPECT_EQ(gridShape(),
              "101|#" + trades().text(alices, 0).toStdString() + "|201|#" + trades().text(bobs, 0).toStdString());
}

void TradingDay::movePrices()
{
    const double flt = f.t->state().TotalFltPL;
    const std::string profits = column(trades(), frmTrade::ProfitColumn);
    ASSERT_EQ(f.broker.pushAll(kestro::MARKET_DATA_TOKEN, {"10:00:10,2,1.1050,1.1053"}), 2);
    ASSERT_TRUE(f.waitFor([&] { return column(trades(), frmTrade::ProfitColumn) != profits; }));
    runBatch();
    EXPECT_EQ(column(trades(), frmTrade::CurrentPriceColumn), "1.1050|1.1050");
    EXPECT_NE(f.t->state().TotalFltPL, flt);
    EXPECT_EQ(totals(), shares());
    EXPECT_EQ(column(f.t->frmMW().lvmw, 1), "1.00|1.1050|2000.50");
    QStringList closeAt;
    for (int row = 1; row < grid().Rows(); ++row)
        closeAt << grid().TextMatrix(row, 3);
    EXPECT_EQ(closeAt.join(u'|').toStdString(), "Close|Close At 1.105|Close|Close At 1.105");
}

void TradingDay::stopLossTakeProfit()
{
    const int row = alicesTrade();
    ASSERT_NE(row, 0);
    const QString ticket = trades().text(row, 0);
    f.t->frmTrade().view().selectPosition(row);
    f.t->mainWindow().mnushow_ManagePos_Click();
    ASSERT_EQ(entry().EntryMode, frmlimitorder::SltpMode);
    entry().txtsl.setText("1.0500");
    entry().txttp.setText("1.1500");
    entry().cmdsubmitlimiorder_Click();
    ASSERT_TRUE(f.waitFor([&] { return pending().count() == 1; })) << journal();
    const QList<BrokerRequest> set = sent(kestro::NEW_SL_TP_TOKEN);
    ASSERT_EQ(set.size(), 1);
    EXPECT_EQ(set[0].params.value(2), ticket.toStdString().c_str());
    runBatch();
    EXPECT_EQ(column(pending(), frmPending::TypeColumn), "Sell(Manage)");
    EXPECT_EQ(column(pending(), frmPending::AccountColumn), "101");
    EXPECT_EQ(trades().text(row, frmTrade::SLColumn), "1.0500");
    EXPECT_EQ(trades().text(row, frmTrade::TPColumn), "1.1500");

    // The Manage row: a new T/P goes out as an update of that order.
    f.t->frmPending().view().selectPosition(1);
    f.t->mainWindow().mnueditor_click();
    ASSERT_EQ(entry().EntryMode, frmlimitorder::SltpMode);
    EXPECT_EQ(entry().txtsl.text(), "1.0500");
    entry().txttp.setText("1.1600");
    entry().cmdsubmitlimiorder_Click();
    ASSERT_TRUE(f.waitFor([&] { return pending().text(1, frmPending::TpColumn) == "1.1600"; }));
    EXPECT_EQ(sent(kestro::UPDATE_SL_TP_ORDER_TOKEN).size(), 1);
    runBatch();
    EXPECT_EQ(trades().text(row, frmTrade::SLColumn), "1.0500");
    EXPECT_EQ(trades().text(row, frmTrade::TPColumn), "1.1600");
}

void TradingDay::entryOrders()
{
    frmlimitorder &pane = entry();
    ASSERT_EQ(column(pane.lvwConClients, 0), "101|201");
    terminale2e::distributeBuyLimit(pane);
    EXPECT_EQ(column(pane.lvwConClients, frmlimitorder::AmountColumn), "0.5|0.5");
    pane.cmdsubmitlimiorder_Click();
    ASSERT_TRUE(f.waitFor([&] { return pending().count() == 2; }));
    EXPECT_EQ(sent(kestro::NEW_LIMIT_ORDER_TOKEN).size(), 2);
    runBatch();
    EXPECT_EQ(column(pending(), frmPending::TypeColumn), "Buy limit|Buy limit");
    EXPECT_EQ(column(pending(), frmPending::PriceColumn), "1.0900|1.0900");
    // Orders without S/L and T/P show none.
    EXPECT_EQ(column(pending(), frmPending::SlColumn), "|");
    EXPECT_EQ(column(pending(), frmPending::TpColumn), "|");

    // Edited: the first order at a new price.
    f.t->frmPending().view().selectPosition(1);
    const QString account = pending().text(1, frmPending::AccountColumn);
    f.t->mainWindow().mnueditor_click();
    ASSERT_EQ(pane.EntryMode, frmlimitorder::LimitOrdersMode);
    pane.txtatprice.setText("1.0800");
    pane.cmdsubmitlimiorder_Click();
    ASSERT_TRUE(f.waitFor([&] { return column(pending(), frmPending::PriceColumn).find("1.0800") != std::string::npos; }));
    const QList<BrokerRequest> updates = sent(kestro::UPDATE_LIMIT_ORDER_TOKEN);
    ASSERT_EQ(updates.size(), 1);
    EXPECT_EQ(updates[0].params.value(1), account);
    EXPECT_EQ(updates[0].params.value(4), "1.08");
    runBatch();

    // Cancelled, each through the question box.
    for (int left = 1; left >= 0; --left) {
        f.t->frmPending().view().selectPosition(1);
        f.t->mainWindow().mnucancelor_click();
        ASSERT_EQ(f.t->QuestionBox().QuestionType(), 3);
        f.t->QuestionBox().m_oMsgBox_ButtonPessed(1);
        ASSERT_TRUE(f.waitFor([&] { return pending().count() == left; }));
    }
    EXPECT_EQ(sent(kestro::DELETE_LIMIT_ORDER_TOKEN).size(), 2);
}

void TradingDay::requotes()
{
    testsupport::BrokerRule requote;
    requote.kind = "MO";
    requote.symbol = 3; // GOLD
    requote.requote = 5;
    f.broker.data().rules.append(requote);
    frmorder &pane = f.t->frmorder();
    const auto buyGoldForAlice = [&] {
        SelectComboItem(pane.cbsymbols, "GOLD");
        pane.txtammount.setText("0.5");
        orderRows().setChecked(1, true);
        orderRows().setChecked(2, false);
        pane.cmddis_Click();
        pane.cmdbuy_Click();
    };

    buyGoldForAlice();
    frmPriceChanged &dialog = alice->PriceChanged();
    ASSERT_TRUE(f.waitFor([&] { return alice->hasPriceChanged() && dialog.isVisible(); }));
    const qint32 first = dialog.orderId();
    EXPECT_EQ(dialog.lblOrder.text(), "Buy 0.5 GOLD at 2000.52");
    EXPECT_EQ(dialog.lblNewPrice.text(), "2000.57");
    dialog.cmdAccept_Click();
    ASSERT_TRUE(f.waitFor([&] { return trades().count() == 1; }));
    ASSERT_EQ(sent(kestro::ACCEPT_ORDER_TOKEN).size(), 1);
    EXPECT_EQ(sent(kestro::ACCEPT_ORDER_TOKEN)[0].params.value(2).trimmed(), QString::number(first));
    EXPECT_EQ(trades().text(1, frmTrade::SymbolColumn), "GOLD");
    EXPECT_EQ(trades().text(1, frmTrade::OpenPriceColumn), "2000.57");
    // Accepted after its requote, the order reads green as every other accepted order does.
    runBatch();
    EXPECT_EQ(orderRows().text(1, OrderResultColumn), "Market Order Accepted");
    EXPECT_EQ(orderRows().textColor(1, OrderResultColumn), QColor(0, 200, 0));

    // The second one runs out: the countdown's seconds pass on the manual clock.
    buyGoldForAlice();
    ASSERT_TRUE(f.waitFor([&] { return dialog.isVisible() && dialog.orderId() != first; }));
    const QString second = QString::number(dialog.orderId());
    for (int tick = 0; tick <= 10; ++tick)
        f.t.clock().advance(1000);
    ASSERT_TRUE(f.waitFor([&] { return !sent(kestro::REJECT_ORDER_TOKEN).isEmpty(); }));
    EXPECT_EQ(sent(kestro::REJECT_ORDER_TOKEN)[0].params.value(2).trimmed(), second);
    EXPECT_FALSE(dialog.isVisible());
    const QString expired = "Timer Expired - Order number " + second + " rejected";
    EXPECT_TRUE(testsupport::openMessages().contains(expired)) << testsupport::openMessages().join(u'|').toStdString();
    // The server's refusal of the order follows the dialog's own line.
    ASSERT_TRUE(f.waitFor([&] {
        return QString::fromStdString(journal()).split(u'|').contains("Order " + second + " has been rejected");
    })) << journal();
    EXPECT_TRUE(QString::fromStdString(journal()).split(u'|').contains(expired)) << journal();
    f.settle();
    EXPECT_EQ(trades().count(), 1);
    f.broker.data().rules.clear();
}

void TradingDay::rerouteAndDisconnect()
{
    const QString port = QString::number(f.broker.port());
    const int connections = f.broker.connectionCount();
    ASSERT_EQ(f.broker.push("alice", kestro::ROUT_SERVER_TOKEN, {"localhost"}), 1);
    ASSERT_TRUE(f.waitFor([&] {
        return f.broker.connectionCount() > connections && f.broker.isLoggedOn(f.broker.connectionCount() - 1) &&
               f.loggedIn(alice);
    }));
    EXPECT_EQ(f.broker.userOf(f.broker.connectionCount() - 1).toUpper(), "ALICE");
    EXPECT_EQ(f.lines("manage/SERVER.BUF"),
              (QStringList{"Demo broker&&localhost&&" + port, "localhost:" + port}));

    testsupport::closeMessages();
    ASSERT_EQ(f.broker.push("bob", kestro::DISCONNECT_TOKEN, {"3"}), 1);
    ASSERT_TRUE(f.waitFor([&] { return f.status(bob) == "Disconnected"; }));
    runBatch();
    EXPECT_EQ(testsupport::openMessages(), QStringList{"account 201 Session disconnected"});
    EXPECT_EQ(totals(), shares());
    EXPECT_EQ(f.t->state().TotalBalance, alice->preBalance);
    // Sent away: no new login follows.
    const int now = f.broker.connectionCount();
    f.passReconnectDelay();
    f.settle();
    EXPECT_EQ(f.broker.connectionCount(), now);
    EXPECT_EQ(f.status(bob), "Disconnected");
}

void TradingDay::logoutAndRemoveAll()
{
    frmSure &sure = f.t->frmSure();
    sure.GeneralQuestionMsg("Logout All");
    EXPECT_TRUE(sure.isVisible());
    sure.cmd1_Click();
    EXPECT_FALSE(sure.isVisible());
    ASSERT_TRUE(f.waitFor([&] { return f.status(alice) == "Disconnected" && !f.broker.isOpen(f.broker.connectionCount() - 1); }));
    f.passReconnectDelay();
    f.settle();
    EXPECT_EQ(f.status(alice), "Disconnected");
    EXPECT_EQ(f.rows().count(), 2);
    EXPECT_EQ(f.lines("manage/Acountinfo.buf").size(), 2);

    sure.GeneralQuestionMsg("Remove All");
    sure.cmd1_Click();
    runBatch();
    EXPECT_EQ(f.rows().count(), 0);
    EXPECT_EQ(f.clients().Count(), 0);
    EXPECT_EQ(f.lines("manage/Acountinfo.buf"), QStringList{});
    EXPECT_EQ(trades().count(), 0);
    EXPECT_EQ(orderRows().count(), 0);
}

void TradingDay::exitAndStartAgain()
{
    frmMdiNew &window = f.t->mainWindow();
    window.shell().GetPane(shellid::JournalPane)->Close();
    window.CommandBars_Execute(shellid::Exit);
    EXPECT_EQ(f.t.services().terminator->calls, 1);
    EXPECT_EQ(f.lines("manage/Interface.kst").size(), 2);
    window.hide();

    // The second start: the terminal built again on the same folder.
    alice.reset();
    bob.reset();
    f.t.restart();
    Main(f.t.terminal());
    frmMdiNew &second = f.t->mainWindow();
    EXPECT_TRUE(second.shell().GetPane(shellid::JournalPane)->isClosed());
    EXPECT_FALSE(second.shell().GetPane(shellid::TradePane)->isClosed());
    EXPECT_EQ(f.clients().Count(), 0);
}

void TradingDay::closeAllSelected()
{
    closePane().chkAllClients.setChecked(true);
    closePane().LblCheck_Click();
    ASSERT_EQ(f.t->QuestionBox().QuestionType(), 2);
    EXPECT_TRUE(sent(kestro::CLOSE_POS_ORDER_TOKEN).isEmpty()); // nothing before the answer
    f.t->QuestionBox().m_oMsgBox_ButtonPessed(1);
    ASSERT_TRUE(f.waitFor([&] { return trades().count() == 0; }));
    const QList<BrokerRequest> closes = sent(kestro::CLOSE_POS_ORDER_TOKEN);
    ASSERT_EQ(closes.size(), 2);
    EXPECT_EQ(closes[0].params.value(6), "0.5");
    runBatch();
    EXPECT_EQ(column(net(), 0), "");
    EXPECT_EQ(gridShape(), "101|201");
    EXPECT_EQ(column(pending(), 0), ""); // the S/L-T/P order went with its position
    EXPECT_EQ(totals(), shares());
}

TEST_F(TradingDay, FromStartToExit)
{
    // Each step starts from where the one before left the terminal and the broker; a step that
    // could not finish ends the day.
    const struct
    {
        const char *name;
        void (TradingDay::*run)();
    } steps[] = {
        {"start", &TradingDay::start},
        {"buy for both", &TradingDay::buyForBoth},
        {"prices", &TradingDay::movePrices},
        {"S/L and T/P", &TradingDay::stopLossTakeProfit},
        {"close all selected", &TradingDay::closeAllSelected},
        {"entry orders", &TradingDay::entryOrders},
        {"requotes", &TradingDay::requotes},
        {"re-route and disconnect", &TradingDay::rerouteAndDisconnect},
        {"logout and remove all", &TradingDay::logoutAndRemoveAll},
        {"exit and a second start", &TradingDay::exitAndStartAgain},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        (this->*step.run)();
        if (HasFatalFailure())
            return;
    }
}

} // namespace
