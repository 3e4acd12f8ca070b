// A market order goes out for the account it was made for, through a session that acts for it,
// or not at all; and what the operator is told of requests that are not done: one message a
// click, with the right account, and a request whose answer the connection lost told as not
// confirmed. Over the real client API and the simulated broker.

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/question_box.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/account_closing.h"
#include "terminal/sessions/order_outcomes.h"
#include "tests/support/terminal/message_windows.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

#include <QRegularExpression>

namespace {

using namespace marvane;
using Session = CClientAPIManagers::Session;

QStringList column(const ReportModel &rows, int column)
{
    QStringList cells;
    for (int row = 1; row <= rows.count(); ++row)
        cells << rows.text(row, column);
    return cells;
}

// carol is a second user of alice's client (accounts 101 and 102); 101 holds 5001.
testsupport::BrokerData withMoreUsers(int extraAccounts = 0)
{
    testsupport::BrokerData data = terminale2e::brokerData();
    data.users << testsupport::BrokerUser{.name = "carol", .password = "CAROL3", .id = 10, .privs = "1,2,3,4"};
    // Accounts 301... of their own users u1, u2, ... for the roads over many accounts.
    for (int i = 1; i <= extraAccounts; ++i) {
        const qint32 client = 1000 + i;
        const QString user = QStringLiteral("u%1").arg(i);
        testsupport::BrokerClient owner;
        owner.id = client;
        owner.parent = 1;
        owner.first = user;
        owner.user = user;
        data.clients << owner;
        for (const testsupport::BrokerSymbol &symbol : std::as_const(data.symbols))
            data.params << testsupport::BrokerParam{.client = client, .symbol = symbol.id, .spread = "2"};
        data.users << testsupport::BrokerUser{.name = user, .password = "PW", .id = client, .privs = "1,2,3,4"};
        testsupport::BrokerAccount account;
        account.id = 300 + i;
        account.client = client;
        account.deposit = 10000;
        data.accounts << account;
    }
    return data;
}

struct Roads : terminale2e::TerminalBrokerFixture
{
    explicit Roads(int extraAccounts = 0) : TerminalBrokerFixture(withMoreUsers(extraAccounts))
    {
        testsupport::closeMessages();
    }
    ~Roads() { testsupport::closeMessages(); }

    frmorder &pane() { return t->frmorder(); }
    ReportModel &marketRows() { return t->frmorder().lvwConClients; }
    ReportModel &trades() { return t->frmTrade().lvwOpenPos; }
    const ReportModel &journal() { return t->frmJournal().lvwJournal; }

    Session loaded(const QString &user, const QString &password, qint32 account)
    {
        Session session = login(user, password, account);
        EXPECT_TRUE(waitFor([&] { return loggedIn(session); }));
        settle();
        return session;
    }
    // A share of one EURUSD lot for each of these accounts' rows, checked, the pane ready to
    // order.
    void distribute(const QList<qint32> &accounts)
    {
        t->refresh().runBatch();
        SelectComboItem(pane().cbsymbols, "EURUSD");
        pane().txtammount.setText(QString::number(accounts.size()));
        SelectComboItem(pane().CBdis, "Distribute as equal parts");
        for (int row = 1; row <= marketRows().count(); ++row)
            marketRows().setChecked(row, accounts.contains(marketRows().text(row).toInt()));
        pane().cmddis_Click();
        ASSERT_TRUE(pane().inOrderMode());
    }
    // "user:account" for every market order the broker received, in the order received.
    QStringList ordersReceived(const QStringList &users)
    {
        QStringList orders;
        for (const QString &user : users) {
            for (const testsupport::BrokerRequest &request : broker.requestsOf(user)) {
                if (request.token == kestro::NEW_ORDER_TOKEN)
                    orders << user + QLatin1Char(':') + request.params.value(1);
            }
        }
        return orders;
    }
    // `act` runs while the user's next login, which `start` sets going, loads: by default its
    // accounts answered (the client API has selected the user's first account), the load not
    // ended, timed by the broker's answer to the selection's first request; or at the broker's
    // answer to `token`.
    void duringLoad(const QString &user, const Session &session, const std::function<void()> &start,
                    const std::function<void()> &act, qint16 token = kestro::GET_ACCOUNT_COMPLEMENT_DATA_TOKEN)
    {
        bool acted = false;
        const int logins = broker.loginsOf(user);
        auto hook = broker.Received.connect([&](int connection, const testsupport::BrokerRequest &request) {
            if (acted || request.token != token ||
                broker.userOf(connection).compare(user, Qt::CaseInsensitive) != 0 || broker.loginsOf(user) == logins)
                return;
            acted = true;
            EXPECT_TRUE(session->ClientAPIF().LogedOn());
            EXPECT_FALSE(session->trades());
            act();
        });
        start();
        ASSERT_TRUE(waitFor([&] { return acted; }));
        hook.disconnect();
    }
    // The user's connections drop, and `act` runs while the login again loads.
    void duringReload(const QString &user, const Session &session, const std::function<void()> &act,
                      qint16 token = kestro::GET_ACCOUNT_COMPLEMENT_DATA_TOKEN)
    {
        duringLoad(user, session, [&] {
            ASSERT_GE(broker.close(user), 1);
            ASSERT_TRUE(waitFor([&] { return !session->ClientAPIF().LogedOn(); }));
            passReconnectDelay();
        }, act, token);
    }
    // The open messages but the question just answered.
    static QStringList messages()
    {
        QStringList texts;
        for (const QString &text : testsupport::openMessages()) {
            if (!text.startsWith("Are you sure"))
                texts << text;
        }
        return texts;
    }
};

// A Buy clicked while a session of the account reloads goes out for that account through a
// session that acts for it, or, with none, not at all, and the operator is told.
TEST(MarketOrderRoadsEndToEnd, ABuyDuringAReloadGoesOutForItsAccountOrNotAtAll)
{
    struct Road
    {
        const char *name;
        // The sessions logged in, in this order; the first one reloads.
        QList<std::tuple<const char *, const char *, qint32>> sessions;
        QList<qint32> checked;
        QStringList orders;   // "user:account" the broker receives during the reload
        QStringList messages; // what the click says
    };
    const Road roads[] = {
        {"alice's only session of 102 reloads",
         {{"alice", "ALICE1", 102}},
         {102},
         {},
         {"Unable to place market order, account 102 is not connected"}},
        {"alice's session of 102 reloads, carol trades 102",
         {{"alice", "ALICE1", 102}, {"carol", "CAROL3", 102}},
         {102},
         {"carol:102"},
         {}},
        {"carol's session of 101 reloads, alice trades 101 and 102",
         {{"carol", "CAROL3", 101}, {"alice", "ALICE1", 101}, {"alice", "ALICE1", 102}},
         {101, 102},
         {"alice:101", "alice:102"},
         {}},
        {"bob's refused row of 101 logs in again, alice trades 101",
         {{"bob", "BOB2", 101}, {"alice", "ALICE1", 101}},
         {101},
         {"alice:101"},
         {}},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        Roads f;
        std::vector<Session> sessions;
        for (const auto &[user, password, account] : road.sessions) {
            if (QLatin1String(user) == QLatin1String("bob")) {
                // Refused for 101 and logged out, then its login again: it loads and is refused anew.
                Session bob = f.login(user, password, account);
                ASSERT_TRUE(f.waitFor([&] { return f.notes(bob) == "Invalid account ID"; }));
                sessions.push_back(bob);
                continue;
            }
            sessions.push_back(f.loaded(user, password, account));
        }
        ASSERT_TRUE(f.waitFor([&] { return f.marketRows().count() == road.checked.size(); }));
        ASSERT_NO_FATAL_FAILURE(f.distribute(road.checked));
        const QStringList users{"alice", "bob", "carol"};
        const int before = f.ordersReceived(users).size();
        QStringList expected = column(f.trades(), frmTrade::AccountColumn);
        const auto buy = [&] { f.pane().cmdbuy_Click(); };
        const QString reloading = std::get<0>(road.sessions.first());
        if (reloading == "bob") {
            // The refused row logs in again: its load is as a reload's.
            ASSERT_NO_FATAL_FAILURE(f.duringLoad("bob", sessions.front(), [&] {
                f.t->frmMain().SelectRow(rowkeys::session(sessions.front()->key()));
                f.t->frmMain().MnuConnecte_Click();
            }, buy));
        } else {
            ASSERT_NO_FATAL_FAILURE(f.duringReload(reloading, sessions.front(), buy));
        }
        f.settle();
        EXPECT_EQ(f.ordersReceived(users).mid(before), road.orders);
        EXPECT_EQ(f.messages(), road.messages);
        for (const QString &said : road.messages)
            EXPECT_TRUE(column(f.journal(), 2).contains(said)) << said.toStdString();
        testsupport::closeMessages();
        // Every order opens a position on its own account, and only there.
        ASSERT_TRUE(f.waitFor([&] { return f.trades().count() == expected.size() + road.orders.size(); }));
        QStringList accounts = column(f.trades(), frmTrade::AccountColumn);
        accounts.sort();
        for (const QString &order : road.orders)
            expected << order.section(':', 1);
        expected.sort();
        EXPECT_EQ(accounts, expected);
    }
}

// While carol's session of 101 reloads, the checks made before an order ask alice's, which
// trades 101: Distribute gives 101 its share, and the entry order places for 101 through alice.
TEST(MarketOrderRoadsEndToEnd, TheChecksBeforeAnOrderAskTheSessionThatTrades)
{
    // Early in carol's load (her symbols asked for) and late (her accounts answered).
    for (const qint16 token : {kestro::GET_ALL_SYMBOLS_TOKEN, kestro::GET_ACCOUNT_COMPLEMENT_DATA_TOKEN}) {
        SCOPED_TRACE(token);
        Roads f;
        const Session carol = f.loaded("carol", "CAROL3", 101);
        f.loaded("alice", "ALICE1", 101);
        f.loaded("alice", "ALICE1", 102);
        ASSERT_TRUE(f.waitFor([&] { return f.marketRows().count() == 2; }));
        QStringList shares;
        ASSERT_NO_FATAL_FAILURE(f.duringReload("carol", carol, [&] {
            f.distribute({101, 102});
            shares = column(f.marketRows(), frmorder::AmountColumn);
            terminale2e::distributeBuyLimit(f.t->frmlimitorder());
            f.t->frmlimitorder().cmdsubmitlimiorder_Click();
        }, token));
        EXPECT_EQ(shares, (QStringList{"1", "1"}));
        ASSERT_TRUE(f.waitFor([&] { return f.t->frmPending().lvwPending.count() == 2; }));
        QStringList placed;
        for (const QString user : {"alice", "carol"}) {
            for (const testsupport::BrokerRequest &request : f.broker.requestsOf(user)) {
                if (request.token == kestro::NEW_LIMIT_ORDER_TOKEN)
                    placed << user + QLatin1Char(':') + request.params.value(1);
            }
        }
        placed.sort();
        EXPECT_EQ(placed, (QStringList{"alice:101", "alice:102"}));
        f.settle();
        EXPECT_EQ(f.messages(), QStringList());
    }
}

// Once the reloading session trades again, the same Buy goes out for its account.
TEST(MarketOrderRoadsEndToEnd, AfterTheReloadTheOrderGoesOutForItsAccount)
{
    Roads f;
    const Session alice = f.loaded("alice", "ALICE1", 102);
    ASSERT_TRUE(f.waitFor([&] { return f.marketRows().count() == 1; }));
    ASSERT_NO_FATAL_FAILURE(f.duringReload("alice", alice, [] {}));
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice); }));
    f.settle();
    ASSERT_NO_FATAL_FAILURE(f.distribute({102}));
    f.pane().cmdbuy_Click();
    ASSERT_TRUE(f.waitFor([&] { return f.trades().count() == 1; }));
    EXPECT_EQ(f.trades().text(1, frmTrade::AccountColumn), "102");
    EXPECT_EQ(f.ordersReceived({"alice"}), QStringList{"alice:102"});
    f.settle();
    EXPECT_EQ(f.messages(), QStringList());
}

// The client API logs in again by itself (a route push, a summaries answer of -1): its new
// login acts for alice's first account, 101, while her session is for 102. A Buy and an entry
// order clicked inside that login's load go out for no account of hers (the Buy says so, the
// entry pane's distribution leaves 102 out); once the load has
// ended the session acts for 102 again: the Buy opens on 102, Distribute works, and nothing ever
// opens or rests on 101.
TEST(MarketOrderRoadsEndToEnd, TheClientApisOwnReLoginKeepsTheSessionsAccount)
{
    struct Road
    {
        const char *name;
        std::function<void(Roads &, const Session &)> start;
    };
    const Road roads[] = {
        {"a route push", [](Roads &f, const Session &) {
             ASSERT_EQ(f.broker.push("alice", kestro::ROUT_SERVER_TOKEN, {"localhost"}), 1);
         }},
        {"a summaries answer of -1", [](Roads &f, const Session &alice) {
             f.broker.setSummariesRelogin("alice", 1);
             // A selection asks for the account's summaries.
             ASSERT_EQ(alice->ClientAPIF().SelectAccount(102), orbiton::SuccessResult);
         }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        Roads f;
        // bob's session of 201 keeps the symbols listed while alice's is away.
        f.loaded("bob", "BOB2", 201);
        const Session alice = f.loaded("alice", "ALICE1", 102);
        ASSERT_TRUE(f.waitFor([&] { return f.marketRows().count() == 2; }));
        ASSERT_NO_FATAL_FAILURE(f.distribute({102}));
        const auto tradesOf102 = [&] {
            int rows = 0;
            for (int row = 1; row <= f.trades().count(); ++row)
                rows += f.trades().text(row, frmTrade::AccountColumn) == "102";
            return rows;
        };
        const qsizetype positionsBefore = f.broker.data().positions.size();
        const qsizetype ordersBefore = f.broker.data().orders.size();
        const auto placed = [&](qint16 token) {
            QStringList accounts;
            for (const testsupport::BrokerRequest &request : f.broker.requestsOf("alice")) {
                if (request.token == token)
                    accounts << request.params.value(1);
            }
            return accounts;
        };
        ASSERT_NO_FATAL_FAILURE(f.duringLoad("alice", alice, [&] { road.start(f, alice); }, [&] {
            EXPECT_EQ(alice->ClientAPIF().SelectedAccountID(), 101);
            f.pane().cmdbuy_Click();
            terminale2e::distributeBuyLimit(f.t->frmlimitorder());
            f.t->frmlimitorder().cmdsubmitlimiorder_Click();
        }));
        f.settle();
        EXPECT_EQ(placed(kestro::NEW_ORDER_TOKEN), QStringList());
        EXPECT_EQ(placed(kestro::NEW_LIMIT_ORDER_TOKEN), QStringList());
        // The entry pane's distribution left 102 out, as an account no session acts for.
        EXPECT_EQ(f.messages(), QStringList{"Unable to place market order, account 102 is not connected"});
        const int entryRow = f.t->frmlimitorder().lvwConClients.position(rowkeys::entryOrderAccount(102));
        EXPECT_TRUE(entryRow == 0 || f.t->frmlimitorder().lvwConClients.text(entryRow, frmlimitorder::AmountColumn).isEmpty());
        testsupport::closeMessages();

        // The new login's load ends: the session acts for 102 again, with fresh symbol views.
        ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice); }));
        f.settle();
        EXPECT_EQ(alice->ClientAPIF().SelectedAccountID(), 102);
        ASSERT_NO_FATAL_FAILURE(f.distribute({102}));
        EXPECT_EQ(f.marketRows().text(f.marketRows().position(rowkeys::marketOrderAccount(102)),
                                      frmorder::AmountColumn),
                  "1");
        f.pane().cmdbuy_Click();
        ASSERT_TRUE(f.waitFor([&] { return tradesOf102() == 1; }));
        EXPECT_EQ(placed(kestro::NEW_ORDER_TOKEN), QStringList{"102"});
        // 5001 stays 101's own; the new position is 102's, in Trade and at the broker.
        QStringList listed;
        for (int row = 1; row <= f.trades().count(); ++row) {
            if (f.trades().text(row, frmTrade::AccountColumn) != "201")
                listed << f.trades().text(row, 0) + ':' + f.trades().text(row, frmTrade::AccountColumn);
        }
        listed.sort();
        QStringList held;
        for (const testsupport::BrokerPosition &p : std::as_const(f.broker.data().positions)) {
            if (p.account == 102)
                held << QString::number(p.ticket) + ':' + QString::number(p.account);
        }
        held.sort();
        EXPECT_EQ(listed, held);
        EXPECT_EQ(f.broker.data().positions.size(), positionsBefore + 1);
        EXPECT_EQ(std::count_if(f.broker.data().positions.cbegin(), f.broker.data().positions.cend(),
                                [](const testsupport::BrokerPosition &p) { return p.account == 101; }),
                  1);
        // bob's entry order for 201 is the only one placed.
        EXPECT_EQ(f.broker.data().orders.size(), ordersBefore + 1);
        f.settle();
        EXPECT_EQ(f.messages(), QStringList());
    }
}

// New Position over 20 accounts, 10 of them dropped: 10 orders go out, and one message names
// the other 10; each of their rows and a journal line under each says why.
TEST(MarketOrderRoadsEndToEnd, CheckedAccountsThatNoSessionTradesAreToldInOneMessage)
{
    Roads f(20);
    std::vector<Session> sessions;
    QList<qint32> accounts;
    for (int i = 1; i <= 20; ++i) {
        sessions.push_back(f.login(QStringLiteral("u%1").arg(i), "PW", 300 + i));
        accounts << 300 + i;
    }
    ASSERT_TRUE(f.waitFor([&] {
        return std::all_of(sessions.begin(), sessions.end(), [&](const Session &s) { return f.loggedIn(s); });
    }));
    f.settle();
    ASSERT_NO_FATAL_FAILURE(f.distribute(accounts));
    QStringList users;
    for (int i = 1; i <= 20; ++i)
        users << QStringLiteral("u%1").arg(i);
    // u11 ... u20 drop; their logins again are not due yet.
    for (int i = 11; i <= 20; ++i)
        ASSERT_EQ(f.broker.close(users[i - 1]), 1);
    ASSERT_TRUE(f.waitFor([&] {
        return std::none_of(sessions.begin() + 10, sessions.end(), [](const Session &s) { return s->trades(); });
    }));
    f.pane().cmdbuy_Click();
    ASSERT_TRUE(f.waitFor([&] { return f.trades().count() == 10; }));
    f.settle();
    EXPECT_EQ(f.ordersReceived(users).size(), 10);
    EXPECT_EQ(f.messages(), QStringList{"Unable to place 10 market orders: accounts 311, 312, 313, 314, 315, 316, 317, "
                                       "318, 319 and 320 are not connected"});
    for (qint32 account = 311; account <= 320; ++account) {
        const int row = f.marketRows().position(rowkeys::marketOrderAccount(account));
        EXPECT_EQ(f.marketRows().text(row, frmorder::ResultColumn),
                  QStringLiteral("account %1 is not connected").arg(account));
    }
    QStringList refusedAccounts;
    for (int row = 1; row <= f.journal().count(); ++row) {
        if (f.journal().text(row, 2).startsWith("Unable to place market order"))
            refusedAccounts << f.journal().text(row, 1);
    }
    refusedAccounts.sort();
    EXPECT_EQ(refusedAccounts.size(), 10);
    EXPECT_EQ(refusedAccounts.value(0), "311");
}

// Account 101 with 30 open positions (5001 ... 5030) and a Buy Limit, order 7001.
testsupport::BrokerData withThirtyPositions()
{
    testsupport::BrokerData data = withMoreUsers();
    for (qint32 ticket = 5002; ticket <= 5030; ++ticket)
        data.positions << testsupport::BrokerPosition{.ticket = ticket, .account = 101, .symbol = 2, .side = 1,
                                                      .lots = 0.1, .price = 1.0950};
    data.orders << testsupport::BrokerOrder{.id = 7001, .account = 101, .symbol = 2, .side = 1, .lots = 2,
                                            .price = 1.05};
    return data;
}

struct Refusals : Roads
{
    Refusals() { broker.data() = withThirtyPositions(); }

    ReportModel &pending() { return t->frmPending().lvwPending; }
    // alice's one session of 101, loaded with its positions and order; then its connection
    // dropped, its login again not yet due.
    Session dropped()
    {
        Session alice = loaded("alice", "ALICE1", 101);
        EXPECT_TRUE(waitFor([&] { return trades().count() == 30 && pending().count() == 1; }));
        EXPECT_EQ(broker.close("alice"), 1);
        EXPECT_TRUE(waitFor([&] { return !alice->ClientAPIF().LogedOn(); }));
        return alice;
    }
    // "<account>: <text>" of the journal's lines holding `part`.
    QStringList journalled(const QString &part)
    {
        QStringList lines;
        for (int row = 1; row <= journal().count(); ++row) {
            if (journal().text(row, 2).contains(part))
                lines << journal().text(row, 1) + QStringLiteral(": ") + journal().text(row, 2);
        }
        return lines;
    }
};

// Close Selected over 30 positions of a disconnected account: one message, a journal line for
// each position under its account, nothing sent. The Close Position window does the same and
// names each position's own account, though it lists them without their account's row.
TEST(RequestRefusalsEndToEnd, ClosingManyPositionsOfADisconnectedAccountSaysItOnce)
{
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "Close Position window" : "Close Selected");
        Refusals f;
        f.dropped();
        if (window) {
            frmClosePos &pane = f.t->frmClosePos();
            SelectComboItem(pane.CloseSymbols, "EURUSD");
            pane.CloseSymbols_Click();
            for (int row = 1; row < pane.MSH.Rows(); ++row) {
                if (pane.MSH.TextMatrix(row, 0).isEmpty() && !pane.MSH.TextMatrix(row, 1).isEmpty()) {
                    pane.MSH.setRow(row);
                    pane.MSH.setCol(1);
                    pane.MSH_Click();
                }
            }
            pane.LblCheck_Click();
            ASSERT_EQ(f.t->QuestionBox().QuestionType(), 2);
        } else {
            for (int row = 1; row <= f.trades().count(); ++row)
                f.trades().setChecked(row, true);
            f.t->frmTrade().lbbClose_Click();
            ASSERT_EQ(f.t->QuestionBox().QuestionType(), 1);
        }
        f.t->QuestionBox().m_oMsgBox_ButtonPessed(1);
        f.settle();
        EXPECT_EQ(f.messages(), QStringList{"Unable to close 30 positions: account 101 is not connected"});
        const QStringList lines = f.journalled("is not connected");
        EXPECT_EQ(lines.size(), 30);
        EXPECT_TRUE(lines.contains("101: Unable to close position #5030, account 101 is not connected"));
        EXPECT_EQ(lines.filter(QRegularExpression("^101: .*account 101 is")).size(), 30);
        EXPECT_TRUE(f.ordersReceived({"alice"}).isEmpty());
    }
}

// Edit Order of a pending order whose account no session trades names the order and the account.
TEST(RequestRefusalsEndToEnd, EditOrderOfADisconnectedAccountSaysWhy)
{
    Refusals f;
    f.dropped();
    f.t->refresh().runBatch();
    f.t->frmPending().view().selectPosition(f.pending().position(rowkeys::pendingOrder(7001)));
    f.t->mainWindow().mnueditor_click();
    f.t->frmlimitorder().txtatprice.setText("1.0600");
    f.t->frmlimitorder().cmdsubmitlimiorder_Click();
    f.settle();
    const QString said = "Unable to change order #7001, account 101 is not connected";
    EXPECT_EQ(f.messages(), QStringList{said});
    EXPECT_EQ(f.journalled("Unable to change"), QStringList{"101: " + said});
}

// The broker forgets alice's session: it answers her next request with its error and the
// connection drops. A Close and an entry order sent then are told as not confirmed, once.
TEST(RequestRefusalsEndToEnd, ARequestWhoseAnswerTheConnectionLostIsToldNotConfirmed)
{
    struct Road
    {
        const char *name;
        std::function<void(Refusals &)> request;
        QString said;
    };
    const Road roads[] = {
        {"close",
         [](Refusals &f) { CloseManagedPosition(f.t.terminal(), 5001, 0.1, 101); },
         "No answer to the close of position #5001 on account 101: the connection was lost"},
        {"entry order",
         [](Refusals &f) {
             terminale2e::distributeBuyLimit(f.t->frmlimitorder());
             f.t->frmlimitorder().cmdsubmitlimiorder_Click();
         },
         "No answer to the entry order on account 101: the connection was lost"},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        Refusals f;
        const Session alice = f.loaded("alice", "ALICE1", 101);
        ASSERT_TRUE(f.waitFor([&] { return f.trades().count() == 30; }));
        ASSERT_EQ(f.broker.expireSessions("alice"), 1);
        road.request(f);
        ASSERT_TRUE(f.waitFor([&] { return !alice->ClientAPIF().LogedOn(); }));
        f.settle();
        EXPECT_EQ(f.messages(), QStringList{road.said});
        EXPECT_EQ(f.journalled("No answer"), QStringList{"101: " + road.said});
        testsupport::closeMessages();
        // Back again, the same request goes out and is answered: nothing more is said.
        f.passReconnectDelay();
        ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(alice); }));
        f.settle();
        road.request(f);
        f.settle(500);
        EXPECT_EQ(f.messages(), QStringList());
    }
}

// The lines of the one open window, and the journal's lines holding `part`.
struct Burst : Roads
{
    explicit Burst(int accounts) : Roads(accounts) {}

    std::vector<Session> sessions;
    QList<qint32> accounts;
    QStringList users;
    // Sessions of 301 ... 300 + n, loaded.
    void logIn(int n)
    {
        for (int i = 1; i <= n; ++i) {
            users << QStringLiteral("u%1").arg(i);
            sessions.push_back(login(users.last(), "PW", 300 + i));
            accounts << 300 + i;
        }
        ASSERT_TRUE(waitFor([&] {
            return std::all_of(sessions.begin(), sessions.end(), [&](const Session &s) { return loggedIn(s); });
        }, 600000));
        settle();
    }
    int journalled(const QString &part)
    {
        int lines = 0;
        for (int row = 1; row <= journal().count(); ++row)
            lines += journal().text(row, 2).contains(part);
        return lines;
    }
    // "accounts 301, 302, ... and 310", as a message names them.
    static QString named(int n)
    {
        QStringList numbers;
        for (int i = 1; i <= std::min(n, 20); ++i)
            numbers << QString::number(300 + i);
        const QString last = n > 20 ? QString::number(n - 20) + " more" : numbers.takeLast();
        return "accounts " + numbers.join(", ") + " and " + last;
    }
};

// Each session keeps one request on the wire, so the broker's refusals of one click come in as
// many reads as there are accounts: they join one window, which names their count; the journal
// keeps a line for each, under its account.
TEST(RequestRefusalsEndToEnd, RefusalsOfOneClickComingInManyReadsGiveOneWindow)
{
    Burst f(10);
    ASSERT_NO_FATAL_FAILURE(f.logIn(10));
    // Trading is closed on EURUSD, for market and entry orders.
    f.broker.data().rules << testsupport::BrokerRule{.kind = "MO", .symbol = 2, .code = -5}
                          << testsupport::BrokerRule{.kind = "LO", .symbol = 2, .code = -5};
    ASSERT_NO_FATAL_FAILURE(f.distribute(f.accounts));
    f.pane().cmdbuy_Click();
    ASSERT_TRUE(f.waitFor([&] { return f.ordersReceived(f.users).size() == 10 && f.journalled("Trading") >= 10; }));
    f.settle();
    QStringList shown = f.messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.first().startsWith("Unable to place 10 market orders, " + Burst::named(10) + ": "))
        << shown.first().toStdString();
    EXPECT_FALSE(shown.first().contains(u'\n'));
    EXPECT_EQ(f.journalled("Trading"), 10);
    testsupport::closeMessages();

    // The entry order over the same accounts, after the operator closed that window: one new one.
    terminale2e::distributeBuyLimit(f.t->frmlimitorder());
    f.t->frmlimitorder().cmdsubmitlimiorder_Click();
    ASSERT_TRUE(f.waitFor([&] { return f.journalled("Trading") >= 20; }));
    f.settle();
    shown = f.messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.first().startsWith("Unable to place 10 entry orders, " + Burst::named(10) + ": "))
        << shown.first().toStdString();
    EXPECT_EQ(f.journalled("Trading"), 20);
}

// Close Selected over 30 positions the broker no longer holds: 30 refusals, one window.
TEST(RequestRefusalsEndToEnd, ClosingManyPositionsTheBrokerNoLongerHoldsSaysItOnce)
{
    Refusals f;
    f.loaded("alice", "ALICE1", 101);
    ASSERT_TRUE(f.waitFor([&] { return f.trades().count() == 30; }));
    f.broker.data().positions.clear();
    for (int row = 1; row <= f.trades().count(); ++row)
        f.trades().setChecked(row, true);
    f.t->frmTrade().lbbClose_Click();
    f.t->QuestionBox().m_oMsgBox_ButtonPessed(1);
    ASSERT_TRUE(f.waitFor([&] {
        const QStringList shown = f.messages();
        return shown.size() > 1 || (shown.size() == 1 && shown.first().startsWith("Unable to close 30 positions"));
    }));
    f.settle();
    const QStringList shown = f.messages();
    ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.first().startsWith("Unable to close 30 positions, account 101: ")) << shown.first().toStdString();
}

// The broker holds each close of three positions and then refuses it (its order audit): one
// window names the positions' refusal, and each has its journal line.
TEST(RequestRefusalsEndToEnd, ClosesTheBrokerHeldAndThenRefusedAreToldInOneWindow)
{
    Refusals f;
    f.broker.data().rules << testsupport::BrokerRule{.kind = "CP", .symbol = 2, .code = 60};
    f.loaded("alice", "ALICE1", 101);
    ASSERT_TRUE(f.waitFor([&] { return f.trades().count() == 30; }));
    for (const qint32 ticket : {5001, 5002, 5003})
        CloseManagedPosition(f.t.terminal(), ticket, 0.1, 101);
    ASSERT_TRUE(f.waitFor([&] { return f.journalled("has been rejected").size() == 3; }));
    f.settle();
    EXPECT_EQ(f.messages(), QStringList{"Unable to close 3 positions, account 101: the close has been rejected"});
    testsupport::closeMessages();
    // One held close refused alone names its position.
    CloseManagedPosition(f.t.terminal(), 5004, 0.1, 101);
    ASSERT_TRUE(f.waitFor([&] { return f.journalled("has been rejected").size() == 4; }));
    f.settle();
    EXPECT_EQ(f.messages(), QStringList{"Unable to close position #5004, account 101: the close has been rejected"});
}

// Two users of 102, either listed first: a Buy's acceptance is journalled twice (the answer and
// the status push), as with one session, whichever session reads the push first.
TEST(AccountRequestsEndToEnd, TwoUsersOfOneAccountJournalAnAcceptanceAsOneSession)
{
    for (const bool aliceFirst : {true, false}) {
        SCOPED_TRACE(aliceFirst ? "alice listed first" : "carol listed first");
        Refusals f;
        if (aliceFirst) {
            f.loaded("alice", "ALICE1", 102);
            f.loaded("carol", "CAROL3", 102);
        } else {
            f.loaded("carol", "CAROL3", 102);
            f.loaded("alice", "ALICE1", 102);
        }
        ASSERT_TRUE(f.waitFor([&] { return f.marketRows().count() == 1; }));
        for (int order = 0; order < 3; ++order) {
            ASSERT_NO_FATAL_FAILURE(f.distribute({102}));
            f.pane().cmdbuy_Click();
            ASSERT_TRUE(f.waitFor([&] { return f.trades().count() == order + 1; }));
            f.settle();
        }
        EXPECT_EQ(f.journalled("has been accepted").size(), 6);
        EXPECT_EQ(f.t->frmMain().Clients().Outcomes().sentCount(), 0);
        EXPECT_EQ(f.messages(), QStringList());
    }
}

// A Buy over 500 accounts, every order refused by the broker: one window naming the count, and
// a journal line for each refusal.
TEST(RequestRefusalsEndToEnd, ABuyOverFiveHundredAccountsAllRefusedGivesOneWindow)
{
    Burst f(500);
    ASSERT_NO_FATAL_FAILURE(f.logIn(500));
    f.broker.data().rules << testsupport::BrokerRule{.kind = "MO", .symbol = 2, .code = -5};
    ASSERT_NO_FATAL_FAILURE(f.distribute(f.accounts));
    f.pane().cmdbuy_Click();
    ASSERT_TRUE(f.waitFor([&] { return f.journalled("Trading") >= 500; }, 120000));
    f.settle();
    const QStringList shown = f.messages();
    ASSERT_EQ(shown.size(), 1) << shown.size();
    EXPECT_TRUE(shown.first().startsWith("Unable to place 500 market orders, " + Burst::named(500) + ": "))
        << shown.first().toStdString();
    EXPECT_EQ(f.journalled("Trading"), 500);
}

} // namespace

