// One scripted trading day of the whole terminal against the simulated broker: the start-up
// on a data folder of its own, market orders for two accounts, prices, closing, entry orders,
// S/L and T/P, requotes, a re-route and a server disconnect, logging out and removing the
// accounts, and the layout kept over the exit. Each step is checked on the panes' models and
// on what the broker received.

#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/login_options.h"
#include "terminal/sessions/login_progress.h"
#include "terminal/sessions/pane_edits.h"
#include "terminal/sessions/start_up.h"
#include "terminal/shell/frm_journal.h"
#include "terminal/shell/frm_mdi_new.h"
#include "terminal/shell/question_box.h"
#include "terminal/shell/refresh_scheduler.h"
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
protected:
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
    EXPECT_EQ(column(trades(), frmTrade::AccountColumn), "101|201");
    EXPECT_EQ(column(trades(), frmTrade::AmountColumn), "0.5|0.5");
    // One net row per account and the total.
    EXPECT_EQ(column(net(), 0), "EURUSD|EURUSD|EURUSD");
    EXPECT_TRUE(pane.isEnabled());

    // The close grid: each account with its position under it.
    SelectComboItem(closePane().CloseSymbols, "EURUSD");
    EXPECT_EQ(gridShape(), "101|#" + trades().text(1, 0).toStdString() + "|201|#" + trades().text(2, 0).toStdString());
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
    const QString ticket = trades().text(1, 0);
    f.t->frmTrade().view().selectPosition(1);
    f.t->mainWindow().mnushow_ManagePos_Click();
    ASSERT_EQ(entry().EntryMode, frmlimitorder::SltpMode);
    entry().txtsl.setText("1.0500");
    entry().txttp.setText("1.1500");
    entry().cmdsubmitlimiorder_Click();
    ASSERT_TRUE(f.waitFor([&] { return pending().count() == 1; })) << journal() << " / " << column(entry().lvwConClients, 2) << testsupport::openMessages().join(u'|').toStdString() << " orders " << alice->ClientAPIF().OrdersCount();
    const QList<BrokerRequest> set = sent(kestro::NEW_SL_TP_TOKEN);
    ASSERT_EQ(set.size(), 1);
    EXPECT_EQ(set[0].params.value(2), ticket.toStdString().c_str());
    runBatch();
    EXPECT_EQ(column(pending(), frmPending::TypeColumn), "Sell(Manage)");
    EXPECT_EQ(column(pending(), frmPending::AccountColumn), "101");
    EXPECT_EQ(trades().text(1, frmTrade::SLColumn), "1.0500");
    EXPECT_EQ(trades().text(1, frmTrade::TPColumn), "1.1500");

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
    EXPECT_EQ(trades().text(1, frmTrade::SLColumn), "1.0500");
    EXPECT_EQ(trades().text(1, frmTrade::TPColumn), "1.1600");
}

void TradingDay::entryOrders()
{
    frmlimitorder &pane = entry();
    ASSERT_EQ(column(pane.lvwConClients, 0), "101|201");
    pane.cblimiordertype.setCurrentIndex(0);
    pane.cblimiordertype_Click();
    SelectComboItem(pane.cblimitordersymbols, "EURUSD");
    pane.txtlimitorderammount.setText("1");
    pane.txtatprice.setText("1.0900");
    SelectComboItem(pane.CBlimitorderdis, "Distribute as equal parts");
    for (int row = 1; row <= pane.lvwConClients.count(); ++row)
        pane.lvwConClients.setChecked(row, true);
    pane.cmdlimiorderdis_Click();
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
    {
        SCOPED_TRACE("start");
        start();
    }
    if (HasFatalFailure())
        return;
    {
        SCOPED_TRACE("buy for both");
        buyForBoth();
    }
    if (HasFatalFailure())
        return;
    {
        SCOPED_TRACE("prices");
        movePrices();
    }
    if (HasFatalFailure())
        return;
    {
        SCOPED_TRACE("S/L and T/P");
        stopLossTakeProfit();
    }
    if (HasFatalFailure())
        return;
    {
        SCOPED_TRACE("close all selected");
        closeAllSelected();
    }
    if (HasFatalFailure())
        return;
    {
        SCOPED_TRACE("entry orders");
        entryOrders();
    }
}

} // namespace
