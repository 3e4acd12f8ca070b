// Two live account sessions against the simulated broker: their symbols, prices, positions and
// pending orders in the panes, market orders with their results, a close held pending and then
// refused, a requote left to expire, re-routes, and the broker's disconnect message.

#include "platform/event.h"
#include "platform/numbers.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/account_closing.h"
#include "terminal/sessions/frm_price_changed.h"
#include "tests/support/terminal/gallery.h"
#include "tests/support/terminal/message_windows.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

#include <QDockWidget>
#include <QTabBar>

namespace {

using namespace marvane;
using terminale2e::TerminalBrokerFixture;

constexpr int ResultColumn = 2; // of the market-order pane
constexpr int GridStatusColumn = 3; // the close grid's Action cell

QStringList column(const ReportModel &rows, int column)
{
    QStringList cells;
    for (int row = 1; row <= rows.count(); ++row)
        cells << rows.text(row, column);
    return cells;
}

// The e2e broker data with a pending entry order of alice's and the given rules.
testsupport::BrokerData tradingData(const QList<testsupport::BrokerRule> &rules = {})
{
    testsupport::BrokerData data = terminale2e::brokerData();
    data.orders.append(
        testsupport::BrokerOrder{.id = 7001, .account = 101, .symbol = 2, .side = 1, .lots = 2, .price = 1.05});
    data.rules += rules;
    return data;
}

// alice (account 101, the reference session) and bob (201), both logged in with their data.
struct TwoAccounts : TerminalBrokerFixture
{
    explicit TwoAccounts(const QList<testsupport::BrokerRule> &rules = {})
        : TerminalBrokerFixture(tradingData(rules))
    {
        alice = loginLoaded("alice", "ALICE1", 101);
        bob = login("bob", "BOB2", 201);
        // Both loads answered to the end: a later answer would rebuild the panes under the test.
        const bool in = waitFor([&] {
            return loggedIn(alice) && loggedIn(bob) && trade().count() == 2 && pending().count() == 1 &&
                   t->frmorder().lvwConClients.count() == 2 && marvane::SessionProbe::loadAnswered(*alice) &&
                   marvane::SessionProbe::loadAnswered(*bob);
        });
        EXPECT_TRUE(in);
        t->refresh().runBatch();
    }

    ReportModel &watch() { return t->frmMW().lvmw; }
    ReportModel &trade() { return t->frmTrade().lvwOpenPos; }
    ReportModel &pending() { return t->frmPending().lvwPending; }
    ReportModel &orderRows() { return t->frmorder().lvwConClients; }
    QStringList journal() { return column(t->frmJournal().lvwJournal, 2); }
    int journalCount(const QString &text) { return int(journal().count(text)); }

    // Market orders of `lots` of the symbol for the listed accounts, checked; the others unchecked.
    void buy(const QString &symbol, const QString &lots, const QList<qint32> &accounts)
    {
        frmorder &pane = t->frmorder();
        pane.cbsymbols.setCurrentIndex(pane.cbsymbols.findText(symbol));
        for (int row = 1; row <= orderRows().count(); ++row) {
            const bool chosen = accounts.contains(orderRows().text(row).toInt());
            orderRows().setChecked(row, chosen);
            orderRows().setText(row, 1, chosen ? lots : QString());
        }
        pane.cmdbuy_Click();
    }

    // The requests of a kind that the broker recorded from user.
    QList<testsupport::BrokerRequest> requestsOf(const QString &user, qint16 token)
    {
        QList<testsupport::BrokerRequest> out;
        for (const auto &request : broker.requestsOf(user)) {
            if (request.token == token)
                out << request;
        }
        return out;
    }

    CClientAPIManagers::Session alice, bob;
};

TEST(SessionHandlersEndToEnd, LiveSessionsFillThePanesAndBothCheckedAccountsTrade)
{
    TwoAccounts f;
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(f.t->state().ReferenceSession.lock() == f.alice);

    // The market watch: one row per symbol, with the reference session's prices.
    ASSERT_TRUE(f.waitFor([&] { return f.watch().position("S2") != 0; }));
    const int eurusd = f.watch().position("S2");
    EXPECT_EQ(f.watch().text(eurusd), "EURUSD");
    EXPECT_EQ(f.watch().text(eurusd, 1), "1.1000");
    EXPECT_NE(f.watch().position("S3"), 0);
    EXPECT_EQ(f.t->frmorder().cbsymbols.findText("GOLD") >= 0, true);

    // A price push moves it, green for a rise and red for a fall.
    const QColor rose(0, 160, 0), fell(255, 0, 0);
    f.t->state().TerminalGMTOffset = 3;
    f.t->state().TerminalServerGMTOffset = 0;
    ASSERT_EQ(f.broker.pushAll(kestro::MARKET_DATA_TOKEN, {"15/12/2026 10:00:01,2,1.1012,1.1015"}), 2);
    ASSERT_TRUE(f.waitFor([&] { return f.watch().text(eurusd, 1) == "1.1012"; }));
    EXPECT_EQ(f.watch().textColor(eurusd, 1), rose);
    EXPECT_EQ(f.watch().textColor(eurusd, 2), rose);
    EXPECT_EQ(f.watch().text(eurusd, 5), "13:00");
    ASSERT_EQ(f.broker.pushAll(kestro::MARKET_DATA_TOKEN, {"15/12/2026 10:01:01,2,1.0990,1.0993"}), 2);
    ASSERT_TRUE(f.waitFor([&] { return f.watch().text(eurusd, 1) == "1.0990"; }));
    EXPECT_EQ(f.watch().textColor(eurusd, 1), fell);
    EXPECT_EQ(f.watch().textColor(eurusd, 2), fell);
    EXPECT_EQ(f.watch().text(eurusd, 5), "13:01");

    // The broker's positions and pending order reached their panes, with the net rows.
    EXPECT_NE(f.trade().position("T5001"), 0);
    EXPECT_NE(f.trade().position("T6001"), 0);
    EXPECT_EQ(f.pending().text(1), "7001");
    EXPECT_NE(f.t->NetPos().NetPositionListItem(2, 1, 101), 0);
    EXPECT_NE(f.t->NetPos().NetPositionListItem(2, -1, 201), 0);

    // One market order per checked account: two results, two journal lines, two Trade rows.
    f.buy("EURUSD", "0.5", {101, 201});
    ASSERT_TRUE(f.waitFor([&] {
        return column(f.orderRows(), ResultColumn) == QStringList{"Market Order Accepted", "Market Order Accepted"} &&
               f.trade().count() == 4;
    }));
    EXPECT_EQ(f.requestsOf("alice", kestro::NEW_ORDER_TOKEN).size(), 1);
    EXPECT_EQ(f.requestsOf("bob", kestro::NEW_ORDER_TOKEN).size(), 1);
    // Each order is journalled by its answer and again by the server's execution report.
    for (const QString order : {"90001", "90002"})
        EXPECT_EQ(f.journalCount("Order #" + order + " [BUY 0.5 EURUSD] has been accepted"), 2)
            << f.journal().join('\n').toStdString();
    EXPECT_NE(f.trade().position("T80001"), 0);
    EXPECT_NE(f.trade().position("T80002"), 0);
    EXPECT_TRUE(f.t->frmorder().isEnabled());
    EXPECT_TRUE(terminale2e::totalsAreTheShares(f.t->state(), f.clients()));

    // The main window with every pane filled.
    QComboBox &closeSymbols = f.t->frmClosePos().CloseSymbols;
    closeSymbols.setCurrentIndex(closeSymbols.findText("EURUSD"));
    f.t->frmClosePos().CloseSymbols_Click();
    f.t->mainWindow().resize(1280, 860);
    f.t->mainWindow().show();
    // The Trade pane in front of the tabbed panes below, with the new positions.
    for (QTabBar *tabs : f.t->mainWindow().findChildren<QTabBar *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == "Trade")
                tabs->setCurrentIndex(i);
        }
    }
    f.settle(50);
    // Room for the Trade rows: the window is as large as the screen allows.
    QWidget *tradeDock = &f.t->frmTrade();
    while (tradeDock && !qobject_cast<QDockWidget *>(tradeDock))
        tradeDock = tradeDock->parentWidget();
    if (tradeDock)
        f.t->mainWindow().resizeDocks({static_cast<QDockWidget *>(tradeDock)}, {260}, Qt::Vertical);
    f.settle(50);
    f.t->refresh().runBatch();
    EXPECT_FALSE(testsupport::saveToGallery(f.t->mainWindow(), "main-window-live").isEmpty());
}

TEST(SessionHandlersEndToEnd, ACloseIsHeldPendingThenRefused)
{
    TwoAccounts f({{"CP", 2, kestro::Rejected_RequestType}});
    ASSERT_FALSE(HasFatalFailure());
    frmClosePos &closePane = f.t->frmClosePos();
    closePane.CloseSymbols.setCurrentIndex(closePane.CloseSymbols.findText("EURUSD"));
    closePane.CloseSymbols_Click();
    const auto statusOf = [&](qint32 ticket) {
        for (int row = 1; row < closePane.MSH.Rows(); ++row) {
            if (frmClosePos::ticketOf(closePane.MSH.TextMatrix(row, 1)) == ticket)
                return closePane.MSH.TextMatrix(row, GridStatusColumn);
        }
        return QStringLiteral("(no row)");
    };
    ASSERT_NE(statusOf(5001), "(no row)");

    // What the grid and the pending list show right after the held answer is handled.
    QStringList heldStatus;
    QStringList heldPending;
    using Result = decltype(orbiton::COrbitonClientAPI::CloseOrderResult);
    Result::ScopedConnection watch(terminale2e::apiObjectOf(*f.alice).CloseOrderResult.connect([&](auto &&...) {
        heldStatus << statusOf(5001);
        heldPending << column(f.pending(), 2).join(u'|');
    }));
    CloseManagedPosition(f.t.terminal(), 5001, 1, 101);
    ASSERT_TRUE(f.waitFor([&] { return statusOf(5001) == "Closing has been rejected"; }));

    EXPECT_EQ(heldStatus, QStringList{"Position in pending mode"});
    EXPECT_EQ(heldPending, QStringList{"Buy limit|Buy(Close 5001)"}); // the held close's row
    EXPECT_TRUE(closePane.PendingCloseTickets.isEmpty());
    EXPECT_EQ(f.journalCount("Order 80001 has been rejected"), 1) << f.journal().join('\n').toStdString();
    EXPECT_EQ(f.pending().count(), 1); // the entry order alone
    EXPECT_NE(f.trade().position("T5001"), 0);
    EXPECT_TRUE(closePane.CloseSymbols.isEnabled());
}

// A requoted GOLD order of alice's: held by the server (a pending row, no "accepted" anywhere),
// then ended by the countdown or by the Reject button, with its outcome in alice's Result cell
// and the journal.
TEST(SessionHandlersEndToEnd, ARequoteThatExpiresOrIsRejectedEndsWithItsOutcome)
{
    enum class End { Expiry, Reject };
    const struct
    {
        End end;
        QString journalLine; // the terminal's own line of the outcome
    } cases[] = {
        {End::Expiry, "Timer Expired - Order number 90001 rejected"},
        {End::Reject, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.end == End::Expiry ? "expiry" : "reject");
        testsupport::BrokerRule requote;
        requote.kind = "MO";
        requote.symbol = 3;
        requote.requote = 5;
        TwoAccounts f({requote});
        ASSERT_FALSE(HasFatalFailure());
        f.buy("GOLD", "1", {101});
        ASSERT_TRUE(f.waitFor([&] { return f.alice->hasPriceChanged() && f.alice->PriceChanged().isVisible(); }));
        frmPriceChanged &dialog = f.alice->PriceChanged();
        EXPECT_EQ(dialog.orderId(), 90001);
        const auto orders = f.requestsOf("alice", kestro::NEW_ORDER_TOKEN);
        ASSERT_EQ(orders.size(), 1);
        // Five pips of 0.01 against the buyer.
        EXPECT_EQ(dialog.lblNewPrice.text(),
                  platform::numberText(platform::leadingNumber(orders[0].params.value(5)) + 0.05));
        // While the dialog counts down the order is held, not accepted.
        f.settle();
        EXPECT_EQ(f.orderRows().text(1, ResultColumn), "Order in Pending mode");
        EXPECT_EQ(f.journalCount("Order 90001 in Pending mode"), 1) << f.journal().join('\n').toStdString();
        EXPECT_EQ(f.pending().count(), 2);

        if (c.end == End::Expiry) {
            // The countdown runs on the manual clock: ten seconds, one report a second.
            for (int second = 0; second < 12 && dialog.isVisible(); ++second) {
                f.t.clock().advance(1000);
                f.settle(20);
            }
        } else {
            dialog.cmdReject_Click();
        }
        ASSERT_TRUE(f.waitFor([&] { return f.journalCount("Order 90001 has been rejected") == 1; }))
            << f.journal().join('\n').toStdString();
        EXPECT_EQ(f.requestsOf("alice", kestro::REJECT_ORDER_TOKEN).front().params.value(2), "90001");
        EXPECT_TRUE(f.requestsOf("alice", kestro::ACCEPT_ORDER_TOKEN).isEmpty());
        EXPECT_FALSE(dialog.isVisible());
        if (!c.journalLine.isEmpty()) {
            EXPECT_TRUE(testsupport::openMessages().contains(c.journalLine));
            EXPECT_EQ(f.journalCount(c.journalLine), 1);
        }
        f.settle();
        EXPECT_EQ(f.orderRows().text(1, ResultColumn), "order has been rejected");
        EXPECT_EQ(f.orderRows().text(2, ResultColumn), "");
        for (const QString &line : f.journal())
            EXPECT_FALSE(line.contains("accepted")) << line.toStdString();
        EXPECT_EQ(f.pending().count(), 1); // the requoted order's row is gone
        EXPECT_EQ(f.trade().count(), 2);   // nothing executed
        testsupport::closeMessages();
    }
}

TEST(SessionHandlersEndToEnd, AReRouteRewritesTheServerListAndLogsInThere)
{
    TwoAccounts f;
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray before = f.t.folder().read("manage/SERVER.BUF");
    int routed = 0;
    using Routed = decltype(orbiton::COrbitonClientAPI::ServerRouted);
    Routed::ScopedConnection count(
        terminale2e::apiObjectOf(*f.alice).ServerRouted.connect([&](auto &&...) { ++routed; }));

    // An address with a blank is no address: nothing happens.
    ASSERT_EQ(f.broker.push("alice", kestro::ROUT_SERVER_TOKEN, {"a b"}), 1);
    const int connections = f.broker.connectionCount();
    f.settle();
    EXPECT_EQ(routed, 0);
    EXPECT_EQ(f.t.folder().read("manage/SERVER.BUF"), before);
    EXPECT_EQ(f.status(f.alice), "Connected");
    EXPECT_EQ(f.broker.connectionCount(), connections);

    // The same broker under its name: the list's address items follow, and alice logs in there.
    ASSERT_EQ(f.broker.push("alice", kestro::ROUT_SERVER_TOKEN, {"localhost"}), 1);
    ASSERT_TRUE(f.waitFor([&] {
        return routed == 1 && f.broker.connectionCount() > connections &&
               f.broker.isLoggedOn(f.broker.connectionCount() - 1) && f.loggedIn(f.alice);
    }));
    EXPECT_EQ(f.broker.userOf(f.broker.connectionCount() - 1), "alice");
    EXPECT_EQ(f.requestsOf("alice", kestro::LOGIN_TOKEN).size(), 2);
    const QString port = QString::number(f.broker.port());
    EXPECT_EQ(f.lines("manage/SERVER.BUF"),
              (QStringList{"Test broker&&localhost&&" + port, "localhost:" + port}));
    EXPECT_EQ(f.status(f.bob), "Connected");
}

TEST(SessionHandlersEndToEnd, TheBrokersDisconnectIsShownAndTheTotalsStayTheSumOfTheShares)
{
    TwoAccounts f;
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(f.t->state().TotalBalance, 15250.5);
    ASSERT_EQ(f.broker.push("alice", kestro::DISCONNECT_TOKEN, {"1"}), 1);
    ASSERT_TRUE(f.waitFor([&] { return testsupport::openMessages().contains("account 101 Session disconnected"); }));
    f.settle();
    EXPECT_TRUE(terminale2e::totalsAreTheShares(f.t->state(), f.clients()));
    EXPECT_EQ(f.t->state().TotalBalance, 5000); // bob's share alone
    EXPECT_EQ(f.alice->preBalance, 0);
    EXPECT_EQ(f.status(f.bob), "Connected");
    testsupport::closeMessages();
}

} // namespace
