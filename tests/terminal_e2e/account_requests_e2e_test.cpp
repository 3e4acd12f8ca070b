// Requests for one account held by several rows, over the real client API: Close, Cancel and an
// entry order go through a session that trades the account (logged on, its load answered),
// whichever of the account's rows is listed first; a session still loading holds nothing; a
// market order and an entry order go out once an account, and the totals line counts an account
// once.

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/question_box.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "tests/support/terminal/message_windows.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

namespace {

using namespace marvane;
using Session = CClientAPIManagers::Session;

constexpr qint32 Position = 5001;
constexpr qint32 Order = 7001;

QStringList column(const ReportModel &rows, int column)
{
    QStringList cells;
    for (int row = 1; row <= rows.count(); ++row)
        cells << rows.text(row, column);
    return cells;
}

// carol is a second user of alice's client, so of account 101; 101 holds position 5001 and a
// Buy Limit, order 7001.
testsupport::BrokerData withCarolAndAnOrder()
{
    testsupport::BrokerData data = terminale2e::brokerData();
    data.users << testsupport::BrokerUser{.name = "carol", .password = "CAROL3", .id = 10, .privs = "1,2,3,4"};
    data.orders << testsupport::BrokerOrder{.id = Order, .account = 101, .symbol = 2, .side = 1, .lots = 2,
                                            .price = 1.05};
    return data;
}

struct Desk : terminale2e::TerminalBrokerFixture
{
    Desk() : TerminalBrokerFixture(withCarolAndAnOrder()) { testsupport::closeMessages(); }
    ~Desk() { testsupport::closeMessages(); }

    ReportModel &trades() { return t->frmTrade().lvwOpenPos; }
    ReportModel &pending() { return t->frmPending().lvwPending; }
    ReportModel &entryRows() { return t->frmlimitorder().lvwConClients; }
    ReportModel &marketRows() { return t->frmorder().lvwConClients; }

    Session loaded(const QString &user, const QString &password, qint32 account)
    {
        Session session = login(user, password, account);
        EXPECT_TRUE(waitFor([&] { return loggedIn(session); }));
        settle();
        return session;
    }
    void logOut(const Session &session)
    {
        t->frmMain().SelectRow(rowkeys::session(session->key()));
        t->frmMain().MnuDisconnecte_Click();
    }
    // The users whose connections sent that token, one entry a request.
    QStringList senders(qint16 token)
    {
        QStringList users;
        for (const QString user : {"alice", "alicee", "bob", "carol"}) {
            for (const testsupport::BrokerRequest &request : broker.requestsOf(user)) {
                if (request.token == token)
                    users << user;
            }
        }
        return users;
    }
    // The open message windows but the question just answered, sorted.
    static QStringList messages()
    {
        QStringList texts;
        for (const QString &text : testsupport::openMessages()) {
            if (!text.startsWith("Are you sure"))
                texts << text;
        }
        texts.sort();
        return texts;
    }
    bool holds(ReportModel &rows, qint32 number) { return column(rows, 0).contains(QString::number(number)); }
    // Position 5001 and order 7001 listed, the account once in New Position.
    bool accountShown()
    {
        return holds(trades(), Position) && holds(pending(), Order) && column(marketRows(), 0) == QStringList{"101"};
    }

    void closeFromTrade(qint32 ticket)
    {
        trades().setChecked(trades().position(rowkeys::openPosition(ticket)), true);
        t->frmTrade().lbbClose_Click();
        ASSERT_EQ(t->QuestionBox().QuestionType(), 1);
        t->QuestionBox().m_oMsgBox_ButtonPessed(1);
    }
    void cancel(qint32 order)
    {
        t->refresh().runBatch();
        t->frmPending().view().selectPosition(pending().position(rowkeys::pendingOrder(order)));
        t->mainWindow().mnucancelor_click();
        ASSERT_EQ(t->QuestionBox().QuestionType(), 3);
        t->QuestionBox().m_oMsgBox_ButtonPessed(1);
    }
    // S/L and T/P set on the position from Trade's Manage Position.
    void setSlTp(qint32 ticket)
    {
        t->refresh().runBatch(); // the views hear of the rows
        t->frmTrade().view().selectPosition(trades().position(rowkeys::openPosition(ticket)));
        t->mainWindow().mnushow_ManagePos_Click();
        ASSERT_EQ(t->frmlimitorder().EntryMode, frmlimitorder::SltpMode);
        t->frmlimitorder().txtsl.setText("1.0500");
        t->frmlimitorder().txttp.setText("1.1500");
        t->frmlimitorder().cmdsubmitlimiorder_Click();
    }
    // The entry order moved to a new price with Edit Order.
    void changePrice(qint32 order, const QString &price)
    {
        t->refresh().runBatch();
        t->frmPending().view().selectPosition(pending().position(rowkeys::pendingOrder(order)));
        t->mainWindow().mnueditor_click();
        ASSERT_EQ(t->frmlimitorder().EntryMode, frmlimitorder::LimitOrdersMode);
        t->frmlimitorder().txtatprice.setText(price);
        t->frmlimitorder().cmdsubmitlimiorder_Click();
    }
    QString pendingPrice(qint32 order)
    {
        const int row = pending().position(rowkeys::pendingOrder(order));
        return row == 0 ? QString() : pending().text(row, frmPending::PriceColumn);
    }
    // A Buy Limit of one lot from every row of the entry pane.
    void entryOrder()
    {
        terminale2e::distributeBuyLimit(t->frmlimitorder());
        t->frmlimitorder().cmdsubmitlimiorder_Click();
    }
};

// However the account's rows stand, S/L and T/P, a change of an entry order, Close, Cancel and a
// new entry order each go out once, through the session that trades the account, and are
// answered.
TEST(AccountRequestsEndToEnd, CloseCancelAndEntryOrdersGoThroughTheSessionThatTrades)
{
    struct Road
    {
        const char *name;
        std::function<void(Desk &)> take;
        const char *trader;
    };
    const Road roads[] = {
        {"alice alone", [](Desk &f) { f.loaded("alice", "ALICE1", 101); }, "alice"},
        {"alice logs out, carol stays",
         [](Desk &f) {
             const Session alice = f.loaded("alice", "ALICE1", 101);
             f.loaded("carol", "CAROL3", 101);
             f.logOut(alice);
         },
         "carol"},
        {"carol logs in after alice has logged out",
         [](Desk &f) {
             const Session alice = f.loaded("alice", "ALICE1", 101);
             f.logOut(alice);
             ASSERT_TRUE(f.waitFor([&] { return f.trades().count() == 0; }));
             f.loaded("carol", "CAROL3", 101);
         },
         "carol"},
        {"a mistyped row refused and left, then alice added",
         [](Desk &f) {
             const Session wrong = f.login("alicee", "ALICE1", 101);
             ASSERT_TRUE(f.waitFor([&] { return f.notes(wrong) == "Invalid username or password"; }));
             f.loaded("alice", "ALICE1", 101);
         },
         "alice"},
        {"alice and carol both logged on",
         [](Desk &f) {
             f.loaded("alice", "ALICE1", 101);
             f.loaded("carol", "CAROL3", 101);
         },
         "alice"},
        {"carol logs out, alice stays",
         [](Desk &f) {
             f.loaded("alice", "ALICE1", 101);
             const Session carol = f.loaded("carol", "CAROL3", 101);
             f.logOut(carol);
         },
         "alice"},
    };
    // Each road on its own: a fatal failure ends its road only.
    const auto run = [](const Road &road) {
        SCOPED_TRACE(road.name);
        Desk f;
        ASSERT_NO_FATAL_FAILURE(road.take(f));
        ASSERT_TRUE(f.waitFor([&] { return f.accountShown(); }));
        f.settle();
        const QStringList once{road.trader};

        ASSERT_NO_FATAL_FAILURE(f.setSlTp(Position));
        // Its S/L-T/P order joins Pending once the broker has it.
        ASSERT_TRUE(f.waitFor([&] { return f.pending().count() == 2; }));
        EXPECT_EQ(f.senders(kestro::NEW_SL_TP_TOKEN), once);

        ASSERT_NO_FATAL_FAILURE(f.changePrice(Order, "1.0600"));
        ASSERT_TRUE(f.waitFor([&] { return f.pendingPrice(Order) == "1.0600"; }));
        EXPECT_EQ(f.senders(kestro::UPDATE_LIMIT_ORDER_TOKEN), once);
        f.settle();

        ASSERT_NO_FATAL_FAILURE(f.closeFromTrade(Position));
        ASSERT_TRUE(f.waitFor([&] { return !f.holds(f.trades(), Position); }));
        EXPECT_EQ(f.senders(kestro::CLOSE_POS_ORDER_TOKEN), once);

        ASSERT_NO_FATAL_FAILURE(f.cancel(Order));
        ASSERT_TRUE(f.waitFor([&] { return !f.holds(f.pending(), Order); }));
        EXPECT_EQ(f.senders(kestro::DELETE_LIMIT_ORDER_TOKEN), once);

        ASSERT_TRUE(f.waitFor([&] { return f.pending().count() == 0; })); // the S/L-T/P order went with 5001
        // The entry pane lists the account once, and its one order goes through the trader.
        EXPECT_EQ(column(f.entryRows(), 0), QStringList{"101"});
        f.entryOrder();
        ASSERT_TRUE(f.waitFor([&] { return f.pending().count() == 1; }));
        EXPECT_EQ(f.senders(kestro::NEW_LIMIT_ORDER_TOKEN), once);
        EXPECT_EQ(f.pending().text(1, frmPending::TypeColumn), "Buy limit");
        f.settle();
        EXPECT_EQ(f.messages(), QStringList());
    };
    for (const Road &road : roads)
        run(road);
}

// With no session trading the account (its one connection dropped), Close and Cancel send
// nothing and say so; once the session is back they go out.
TEST(AccountRequestsEndToEnd, NoSessionTradingTheAccountSendsNothingAndSaysSo)
{
    Desk f;
    const Session alice = f.loaded("alice", "ALICE1", 101);
    ASSERT_TRUE(f.waitFor([&] { return f.accountShown(); }));
    ASSERT_EQ(f.broker.close("alice"), 1);
    ASSERT_TRUE(f.waitFor([&] { return !alice->ClientAPIF().LogedOn() && !alice->dataLoaded(); }));
    ASSERT_TRUE(f.holds(f.trades(), Position));
    ASSERT_TRUE(f.holds(f.pending(), Order));

    ASSERT_NO_FATAL_FAILURE(f.closeFromTrade(Position));
    f.settle();
    ASSERT_NO_FATAL_FAILURE(f.cancel(Order));
    f.settle();
    const QStringList said{"Unable to cancel order #7001, account 101 is not connected",
                           "Unable to close position #5001, account 101 is not connected"};
    // The second click's refusal joins the window the first one opened.
    EXPECT_EQ(f.messages(), QStringList{said[1] + '\n' + said[0]});
    QStringList journalled = column(f.t->frmJournal().lvwJournal, 2).filter("is not connected");
    journalled.sort();
    EXPECT_EQ(journalled, said);
    EXPECT_EQ(f.senders(kestro::CLOSE_POS_ORDER_TOKEN), QStringList());
    EXPECT_EQ(f.senders(kestro::DELETE_LIMIT_ORDER_TOKEN), QStringList());
    testsupport::closeMessages();

    // Back: the same requests go out once and are answered.
    f.passReconnectDelay();
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice) && f.accountShown(); }));
    f.settle();
    ASSERT_NO_FATAL_FAILURE(f.closeFromTrade(Position));
    ASSERT_TRUE(f.waitFor([&] { return !f.holds(f.trades(), Position); }));
    ASSERT_NO_FATAL_FAILURE(f.cancel(Order));
    ASSERT_TRUE(f.waitFor([&] { return !f.holds(f.pending(), Order); }));
    EXPECT_EQ(f.senders(kestro::CLOSE_POS_ORDER_TOKEN), QStringList{"alice"});
    EXPECT_EQ(f.senders(kestro::DELETE_LIMIT_ORDER_TOKEN), QStringList{"alice"});
    EXPECT_EQ(f.messages(), QStringList());
}

// A second row whose login was accepted but whose load is not answered holds nothing: alice's
// logout empties the panes. A second user of the account fills them again when her load ends,
// and the position moves with prices; a user the account is not his leaves them empty.
TEST(AccountRequestsEndToEnd, ASessionStillLoadingDoesNotHoldTheAccount)
{
    struct Road
    {
        const char *user, *password;
        bool trades101;
    };
    for (const Road &road : {Road{"carol", "CAROL3", true}, Road{"bob", "BOB2", false}}) {
        SCOPED_TRACE(road.user);
        Desk f;
        const Session alice = f.loaded("alice", "ALICE1", 101);
        ASSERT_TRUE(f.waitFor([&] { return f.accountShown(); }));
        f.broker.setHostile(road.user, testsupport::HostileKind::SilentLoad, 1);
        const Session other = f.login(road.user, road.password, 101);
        ASSERT_TRUE(f.waitFor([&] { return other->ClientAPIF().LogedOn() && f.status(other) == "Connected"; }));
        f.settle();

        f.logOut(alice);
        f.settle();
        EXPECT_EQ(f.trades().count(), 0);
        EXPECT_EQ(f.marketRows().count(), 0);
        EXPECT_EQ(f.entryRows().count(), 0);

        // The load times out and the session logs in again; this load is answered.
        f.t.clock().advance(61000);
        if (road.trades101) {
            ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(other) && f.accountShown(); }));
            f.settle();
            f.broker.pushAll(kestro::MARKET_DATA_TOKEN, {QStringLiteral("10:00:05,2,1.1212,1.1215")});
            const int row = f.trades().position(rowkeys::openPosition(Position));
            ASSERT_TRUE(f.waitFor([&] {
                f.t->refresh().runBatch();
                return f.trades().text(row, frmTrade::CurrentPriceColumn) == "1.1212";
            }));
        } else {
            ASSERT_TRUE(f.waitFor([&] { return f.notes(other) == "Invalid account ID"; }));
            f.settle();
            EXPECT_EQ(f.trades().count(), 0);
            EXPECT_EQ(f.marketRows().count(), 0);
        }
    }
}

// Two users of account 101 logged on, and alice's account 102 beside them: one Buy sends one
// order an account, and the totals line counts 101 once.
TEST(AccountRequestsEndToEnd, OneAccountOneOrderAClickCountedOnce)
{
    Desk f;
    f.loaded("alice", "ALICE1", 101);
    f.loaded("carol", "CAROL3", 101);
    f.loaded("alice", "ALICE1", 102);
    ASSERT_TRUE(f.waitFor([&] { return f.marketRows().count() == 2; }));
    f.t->refresh().runBatch();

    // The totals: each account's balance once, and Trade's Flt P/L to the cent.
    const TerminalState &s = f.t->state();
    double tradeProfit = 0;
    for (int row = 1; row <= f.trades().count(); ++row)
        tradeProfit += f.trades().number(row, frmTrade::ProfitColumn).value_or(0);
    EXPECT_DOUBLE_EQ(s.TotalBalance, 10250.5 + 2000);
    EXPECT_NEAR(s.TotalFltPL, tradeProfit, 0.005);
    EXPECT_NE(tradeProfit, 0);

    frmorder &pane = f.t->frmorder();
    SelectComboItem(pane.cbsymbols, "EURUSD");
    pane.txtammount.setText("1");
    SelectComboItem(pane.CBdis, "Distribute as equal parts");
    for (int row = 1; row <= f.marketRows().count(); ++row)
        f.marketRows().setChecked(row, true);
    pane.cmddis_Click();
    ASSERT_TRUE(pane.inOrderMode());
    EXPECT_EQ(column(f.marketRows(), frmorder::AmountColumn), (QStringList{"0.5", "0.5"}));
    const int before = f.trades().count();
    pane.cmdbuy_Click();
    ASSERT_TRUE(f.waitFor([&] { return f.trades().count() >= before + 2; }));
    f.settle();
    EXPECT_EQ(f.trades().count(), before + 2);
    const QStringList orders = f.senders(kestro::NEW_ORDER_TOKEN);
    EXPECT_EQ(orders.size(), 2) << orders.join(' ').toStdString();
    EXPECT_EQ(orders.count("carol"), 0); // alice's session of 101 is listed first
}

// alice and carol both trade 101, and the broker tells both of every change of it. The entry
// pane lists 101 once and places one order; a market order is told once; Cancel of an order
// placed through either session goes out once and is answered; after alice's logout every
// position and order of 101 stays live through carol, and closes.
TEST(AccountRequestsEndToEnd, TwoUsersOfOneAccountServeEachOrderOnce)
{
    Desk f;
    const Session alice = f.loaded("alice", "ALICE1", 101);
    const Session carol = f.loaded("carol", "CAROL3", 101);
    ASSERT_TRUE(f.waitFor([&] { return f.accountShown(); }));
    EXPECT_EQ(column(f.entryRows(), 0), QStringList{"101"});

    // Check All and Submit: one entry order, through alice.
    f.entryOrder();
    ASSERT_TRUE(f.waitFor([&] { return f.pending().count() == 2; }));
    EXPECT_EQ(f.senders(kestro::NEW_LIMIT_ORDER_TOKEN), QStringList{"alice"});

    // A market order: one order, one position, its acceptance told once.
    frmorder &pane = f.t->frmorder();
    SelectComboItem(pane.cbsymbols, "EURUSD");
    pane.txtammount.setText("1");
    SelectComboItem(pane.CBdis, "Distribute as equal parts");
    f.marketRows().setChecked(1, true);
    pane.cmddis_Click();
    pane.cmdbuy_Click();
    ASSERT_TRUE(f.waitFor([&] { return f.trades().count() == 2; }));
    f.settle();
    EXPECT_EQ(f.senders(kestro::NEW_ORDER_TOKEN), QStringList{"alice"});
    // The order's answer and its acceptance, each journalled once, as with one session: carol's
    // session, told of the acceptance too, adds nothing.
    EXPECT_EQ(column(f.t->frmJournal().lvwJournal, 2).filter("has been accepted").size(), 2);
    const qint32 opened = f.trades().text(f.trades().count(), 0).toInt();

    // An entry order carol's session placed (outside the panes): both sessions hear of it, and
    // its Cancel goes out once and is answered.
    const qint32 before = f.pending().count();
    ASSERT_EQ(carol->ClientAPIF().NewLimitOrder(kestro::BuyType, 2, 1, 1.08), orbiton::SuccessResult);
    ASSERT_TRUE(f.waitFor([&] { return f.pending().count() == before + 1; }));
    f.settle();
    const qint32 carols = f.pending().text(f.pending().count(), 0).toInt();
    EXPECT_TRUE(alice->ClientAPIF().OrderByID(carols).has_value());
    ASSERT_NO_FATAL_FAILURE(f.cancel(carols));
    ASSERT_TRUE(f.waitFor([&] { return !f.holds(f.pending(), carols); }));
    EXPECT_EQ(f.senders(kestro::DELETE_LIMIT_ORDER_TOKEN), QStringList{"alice"});

    // alice logs out: carol keeps 101 live; prices move both positions, the totals equal Trade
    // to the cent, and the position opened through alice closes through carol.
    f.logOut(alice);
    f.settle();
    ASSERT_TRUE(f.holds(f.trades(), Position) && f.holds(f.trades(), opened));
    EXPECT_TRUE(f.holds(f.pending(), Order));
    f.broker.pushAll(kestro::MARKET_DATA_TOKEN, {QStringLiteral("10:00:05,2,1.1212,1.1215")});
    ASSERT_TRUE(f.waitFor([&] {
        f.t->refresh().runBatch();
        for (const qint32 ticket : {Position, opened}) {
            const int row = f.trades().position(rowkeys::openPosition(ticket));
            if (row == 0 || f.trades().text(row, frmTrade::CurrentPriceColumn) != "1.1212")
                return false;
        }
        return true;
    }));
    f.settle();
    f.t->refresh().runBatch();
    double tradeProfit = 0;
    for (int row = 1; row <= f.trades().count(); ++row)
        tradeProfit += f.trades().number(row, frmTrade::ProfitColumn).value_or(0);
    EXPECT_NEAR(f.t->state().TotalFltPL, tradeProfit, 0.005);
    ASSERT_NO_FATAL_FAILURE(f.closeFromTrade(opened));
    ASSERT_TRUE(f.waitFor([&] { return !f.holds(f.trades(), opened); }));
    EXPECT_EQ(f.senders(kestro::CLOSE_POS_ORDER_TOKEN), QStringList{"carol"});
    f.settle();
    EXPECT_EQ(f.messages(), QStringList());
}

} // namespace
