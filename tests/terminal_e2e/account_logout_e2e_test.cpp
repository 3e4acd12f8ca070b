// Logging out, removing and logging in again over the real client API, whose lost-connection
// report comes a loop turn after Disconnect returns and whose symbol views die with the API
// object's data: the trading views, the totals, the symbol list and the panes' rows.

#include "platform/event.h"
#include "platform/fault.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_journal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/frm_account.h"
#include "terminal/sessions/status_text.h"
#include "terminal/shell/accounts_list_columns.h"
#include "terminal/shell/box_helpers.h"
#include "terminal/shell/shell_ids.h"
#include "tests/terminal_e2e/terminal_broker_fixture.h"
#include "trading/infrastructure/tokens_enum.h"

namespace {

using namespace marvane;
using terminale2e::TerminalBrokerFixture;
using terminale2e::totalsAreTheShares;

constexpr double AliceShare = 10250.5; // account 101: deposit and net profit
constexpr double BobShare = 5000;      // account 201
constexpr double SecondShare = 2000;   // account 102

QStringList column(const ReportModel &rows, int column)
{
    QStringList cells;
    for (int row = 1; row <= rows.count(); ++row)
        cells << rows.text(row, column);
    return cells;
}

// Every connected row shows all its figures, and each total is the sum of what the rows show
// (each rounded to the cent).
bool rowsShowTheTotals(const ReportModel &rows, const TerminalState &s)
{
    using namespace accountslist;
    const double totals[] = {s.TotalBalance,   s.TotalFltPL,       s.TotalCredit,    s.TotalEquity,
                             s.TotalMarginReq, s.TotalMarginLevel, s.TotalFreeMargin};
    bool whole = true;
    for (int column = FirstFigure; column <= LastFigure; ++column) {
        double sum = 0;
        for (int row = 1; row <= rows.count(); ++row) {
            if (rows.text(row, StatusColumn) != "Connected")
                continue;
            const std::optional<double> figure = rows.number(row, column);
            if (!figure) {
                ADD_FAILURE() << "account " << rows.text(row, AccountColumn).toStdString() << ": column " << column
                              << " reads \"" << rows.text(row, column).toStdString() << '"';
                whole = false;
            }
            sum += figure.value_or(0);
        }
        if (std::abs(sum - totals[column - FirstFigure]) > 0.01 * rows.count()) {
            ADD_FAILURE() << "column " << column << ": rows " << sum << ", total " << totals[column - FirstFigure];
            whole = false;
        }
    }
    return whole;
}

struct Accounts : TerminalBrokerFixture
{
    explicit Accounts(testsupport::BrokerData data = terminale2e::brokerData()) : TerminalBrokerFixture(std::move(data))
    {
    }

    // Logs the users in and waits for their data and their rows in the order panes.
    void logIn(const std::vector<std::tuple<QString, QString, qint32>> &users)
    {
        for (const auto &[user, password, account] : users)
            sessions.push_back(login(user, password, account));
        ASSERT_TRUE(waitFor([&] {
            return std::all_of(sessions.begin(), sessions.end(), [&](const auto &s) { return loggedIn(s); }) &&
                   t->frmorder().lvwConClients.count() == int(sessions.size());
        }));
        settle();
    }

    void select(const CClientAPIManagers::Session &session) { t->frmMain().SelectRow(rowkeys::session(session->key())); }

    // Every view of the symbol list reads; none is a dead one.
    bool symbolsReadable()
    {
        const auto &symbols = t->state().TerminalSymbols;
        if (!symbols)
            return true;
        for (const orbiton::COSymbol &symbol : symbols->Items()) {
            try {
                (void)symbol.Name();
            } catch (const platform::Fault &) {
                return false;
            }
        }
        return true;
    }

    // A price of EURUSD to every connected user, handled, and the batch ended.
    void priceTick(const QString &time)
    {
        broker.pushAll(kestro::MARKET_DATA_TOKEN, {time + QStringLiteral(",2,1.1012,1.1015")});
        settle(100);
        t->refresh().runBatch();
    }

    // The broker closes the user's connection; back once the session has handled the report.
    bool drop(const QString &user, size_t session)
    {
        bool reported = false;
        platform::Event<bool &>::ScopedConnection watch(
            terminale2e::apiObjectOf(*sessions[session]).ConnectionState.connect([&](bool up) {
                reported = reported || !up;
            }));
        return broker.close(user) == 1 && waitFor([&] { return reported; });
    }

    QStringList faults() { return column(t->frmJournal().lvwJournal, 2).filter("not set"); }

    std::vector<CClientAPIManagers::Session> sessions;
};

TEST(AccountLogoutEndToEnd, TheLastLogoutResetsTheTradingViews)
{
    Accounts f;
    f.logIn({{"alice", "ALICE1", 101}});
    f.t->frmlimitorder().cblimitordersymbols.setCurrentIndex(1);
    f.t->refresh().runBatch();
    ASSERT_EQ(StatusText(f.t.terminal(), shellid::ConnectionStatus), "Connected");
    ASSERT_EQ(f.t->frmlimitorder().lvwConClients.count(), 1);

    f.select(f.sessions[0]);
    f.t->frmMain().MnuDisconnecte_Click();
    const auto reset = [&] {
        EXPECT_EQ(StatusText(f.t.terminal(), shellid::ConnectionStatus), "Disconnected");
        EXPECT_EQ(f.status(f.sessions[0]), "Disconnected");
        EXPECT_EQ(f.t->frmlimitorder().lvwConClients.count(), 0);
        EXPECT_EQ(f.t->frmlimitorder().cblimitordersymbols.count(), 0);
        EXPECT_EQ(f.t->frmClosePos().CloseSymbols.count(), 0);
        EXPECT_EQ(f.t->frmTrade().lvwOpenPos.count(), 0);
        EXPECT_FALSE(f.t->state().TerminalSymbols.has_value());
        EXPECT_EQ(f.t->state().TotalBalance, 0);
        EXPECT_TRUE(totalsAreTheShares(f.t->state(), f.clients()));
    };
    reset();
    f.t->refresh().runBatch();
    EXPECT_EQ(f.t->frmTrade().lbmSummaries.text(), "");
    f.settle(); // the API's own report of the lost connection changes none of it
    reset();
}

// Removing either of two logged-in rows with positions (one of them gave the symbol list its
// views) leaves the totals at the remaining shares, the renumbered rows with all their figures
// (a third account, without positions, gets no new summary to fill them), and the panes go on
// with the remaining sessions' symbols.
TEST(AccountLogoutEndToEnd, RemovingOneOfTwoKeepsTheTotalsAndTheSymbolChoices)
{
    for (const int removed : {0, 1}) {
        SCOPED_TRACE(removed);
        Accounts f;
        f.logIn({{"alice", "ALICE1", 101}, {"bob", "BOB2", 201}, {"alice", "ALICE1", 102}});
        f.t->frmlimitorder().cblimitordersymbols.setCurrentIndex(1);
        f.t->refresh().runBatch();
        ASSERT_EQ(f.t->state().TotalBalance, AliceShare + BobShare + SecondShare);
        ASSERT_TRUE(rowsShowTheTotals(f.rows(), f.t->state()));

        f.select(f.sessions[size_t(removed)]);
        f.t->frmMain().mnuRemove_Click();
        EXPECT_EQ(f.clients().Count(), 2);
        EXPECT_TRUE(totalsAreTheShares(f.t->state(), f.clients()));
        const double left = (removed == 0 ? BobShare : AliceShare) + SecondShare;
        EXPECT_EQ(f.t->state().TotalBalance, left);
        EXPECT_TRUE(rowsShowTheTotals(f.rows(), f.t->state()));
        EXPECT_TRUE(f.symbolsReadable());
        f.settle(); // the removed session's report of its lost connection comes
        EXPECT_EQ(column(f.rows(), 2), QStringList({"Connected", "Connected"}));
        EXPECT_TRUE(totalsAreTheShares(f.t->state(), f.clients()));
        EXPECT_EQ(f.t->state().TotalBalance, left);
        EXPECT_TRUE(rowsShowTheTotals(f.rows(), f.t->state()));

        // A symbol choice in both order panes, and a price of the entry pane's symbol.
        frmorder &market = f.t->frmorder();
        market.cbsymbols.setCurrentIndex(market.cbsymbols.findText("GOLD"));
        emit market.cbsymbols.activated(market.cbsymbols.currentIndex());
        frmlimitorder &entry = f.t->frmlimitorder();
        entry.cblimitordersymbols.setCurrentIndex(entry.cblimitordersymbols.findText("EURUSD"));
        emit entry.cblimitordersymbols.activated(entry.cblimitordersymbols.currentIndex());
        f.priceTick("10:00:01");
        EXPECT_TRUE(f.symbolsReadable());
        EXPECT_EQ(f.faults(), QStringList());
        EXPECT_EQ(f.status(f.clients().Children().front()), "Connected");
    }
}

// Logout All, then Login All, with a row that never logged in: the totals stay the connected
// sessions' shares, and every row logs in again.
TEST(AccountLogoutEndToEnd, LogoutAllThenLoginAllWithANeverConnectedRow)
{
    Accounts f;
    f.logIn({{"alice", "ALICE1", 101}, {"bob", "BOB2", 201}});
    auto never = f.clients().Add("127.0.0.1", f.broker.port(), "alice", "ALICE1", false, 102, QString());
    ASSERT_TRUE(never);
    f.settle();
    ASSERT_EQ(f.status(never), "Disconnected");

    f.t->mainWindow().mnuLogout_all();
    EXPECT_TRUE(totalsAreTheShares(f.t->state(), f.clients()));
    EXPECT_EQ(f.t->state().TotalBalance, 0);
    f.settle();
    EXPECT_TRUE(totalsAreTheShares(f.t->state(), f.clients()));
    EXPECT_EQ(f.t->state().TotalBalance, 0);
    EXPECT_EQ(column(f.rows(), 2), QStringList({"Disconnected", "Disconnected", "Disconnected"}));

    f.t->mainWindow().mnuLogin_all();
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(f.sessions[0]) && f.loggedIn(f.sessions[1]) && f.loggedIn(never); }));
    f.settle();
    EXPECT_TRUE(totalsAreTheShares(f.t->state(), f.clients()));
    EXPECT_EQ(f.t->state().TotalBalance, AliceShare + BobShare + SecondShare);
    EXPECT_EQ(column(f.rows(), 2), QStringList({"Connected", "Connected", "Connected"}));
    EXPECT_TRUE(rowsShowTheTotals(f.rows(), f.t->state()));
}

// Two sessions drop and reload in several orders while the entry pane shows a symbol whose
// prices keep coming: the symbol list holds only live views, and no fault reaches the journal.
TEST(AccountLogoutEndToEnd, DropsAndReloadsOfTwoSessionsInAnyOrder)
{
    const std::vector<QStringList> orders = {
        {"alice", "reload", "bob", "reload"},
        {"alice", "bob", "reload"},
        {"bob", "alice", "reload"},
        {"bob", "reload", "alice", "reload"},
    };
    for (const QStringList &order : orders) {
        SCOPED_TRACE(order.join(' ').toStdString());
        Accounts f;
        f.logIn({{"alice", "ALICE1", 101}, {"bob", "BOB2", 201}});
        frmlimitorder &entry = f.t->frmlimitorder();
        entry.cblimitordersymbols.setCurrentIndex(entry.cblimitordersymbols.findText("EURUSD"));
        emit entry.cblimitordersymbols.activated(entry.cblimitordersymbols.currentIndex());
        int second = 2;
        for (const QString &step : order) {
            if (step == "reload") {
                f.passReconnectDelay();
                ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(f.sessions[0]) && f.loggedIn(f.sessions[1]); }));
            } else {
                ASSERT_TRUE(f.drop(step, step == "alice" ? 0 : 1));
            }
            EXPECT_TRUE(f.symbolsReadable()) << step.toStdString();
            f.priceTick(QStringLiteral("10:00:%1").arg(second++, 2, 10, QLatin1Char('0')));
            EXPECT_TRUE(f.symbolsReadable()) << step.toStdString();
            EXPECT_EQ(f.faults(), QStringList());
            EXPECT_TRUE(totalsAreTheShares(f.t->state(), f.clients()));
        }
        EXPECT_EQ(f.t->state().TotalBalance, AliceShare + BobShare);
    }
}

// A reload replaces the session's rows: what the server no longer holds leaves Trade, Net Trade
// and Pending Order.
TEST(AccountLogoutEndToEnd, AReloadReplacesTheSessionsRows)
{
    testsupport::BrokerData data = terminale2e::brokerData();
    data.orders << testsupport::BrokerOrder{.id = 7001, .account = 101, .symbol = 2, .side = 1, .lots = 2,
                                            .price = 1.05};
    Accounts f(data);
    f.logIn({{"alice", "ALICE1", 101}, {"bob", "BOB2", 201}});
    ASSERT_TRUE(f.waitFor([&] { return f.t->frmPending().lvwPending.count() == 1; }));
    // The two books load side by side, so their rows come in either order.
    QStringList loaded = column(f.t->frmTrade().lvwOpenPos, 0);
    loaded.sort();
    ASSERT_EQ(loaded, QStringList({"5001", "6001"}));

    // While alice is away, her position closes, another opens and her entry order goes.
    testsupport::BrokerData &book = f.broker.data();
    book.positions.removeIf([](const testsupport::BrokerPosition &p) { return p.ticket == 5001; });
    book.positions << testsupport::BrokerPosition{.ticket = 5003, .account = 101, .symbol = 3, .side = 1,
                                                  .lots = 1, .price = 2000};
    book.orders.clear();
    ASSERT_TRUE(f.drop("alice", 0));
    f.passReconnectDelay();
    ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(f.sessions[0]) && f.t->frmTrade().lvwOpenPos.count() == 2; }));
    f.settle();
    f.t->refresh().runBatch();

    QStringList trade = column(f.t->frmTrade().lvwOpenPos, 0);
    trade.sort();
    EXPECT_EQ(trade, QStringList({"5003", "6001"}));
    EXPECT_EQ(f.t->frmPending().lvwPending.count(), 0);
    // Net Trade: alice's GOLD row and bob's EURUSD row with their totals; no EURUSD buy of alice.
    const ReportModel &net = f.t->frmNetTrade().lvwNetPos;
    QStringList netRows;
    for (int row = 1; row <= net.count(); ++row)
        netRows << net.text(row, frmNetTrade::AccountColumn) + ":" + net.text(row, frmNetTrade::AmountColumn);
    EXPECT_EQ(f.t->NetPos().NetPositionListItem(2, 1, 101), 0) << netRows.join(' ').toStdString();
    EXPECT_EQ(f.t->NetPos().NetPositionListItem(2, 1, CNetPos::TotalRow), 0) << netRows.join(' ').toStdString();
    EXPECT_NE(f.t->NetPos().NetPositionListItem(3, 1, 101), 0) << netRows.join(' ').toStdString();
    EXPECT_NE(f.t->NetPos().NetPositionListItem(2, -1, 201), 0) << netRows.join(' ').toStdString();
}

// A second row on the account alice has logged on, whatever becomes of it, leaves her account
// in the panes: her position in Trade, the account in New Position and in the entry pane, and a
// market order for it goes out once, from her session. Her own logout then takes it out.
TEST(AccountLogoutEndToEnd, ASecondRowOnALoggedInAccountNeverTakesItOutOfThePanes)
{
    struct Road
    {
        const char *name;
        std::function<void(Accounts &)> take;
    };
    // A user name mistyped for alice's account: the broker refuses the login.
    const auto mistyped = [](Accounts &f) {
        auto wrong = f.login("alicee", "ALICE1", 101);
        ASSERT_TRUE(f.waitFor([&] { return f.notes(wrong) == "Invalid username or password"; }));
        f.select(wrong);
    };
    const Road roads[] = {
        {"a mistyped user name refused, then removed",
         [&](Accounts &f) {
             ASSERT_NO_FATAL_FAILURE(mistyped(f));
             f.t->frmMain().mnuRemove_Click();
         }},
        {"a mistyped user name refused, then changed to bob's account",
         [&](Accounts &f) {
             ASSERT_NO_FATAL_FAILURE(mistyped(f));
             f.t->frmMain().lvwClients_DblClick();
             frmaccount &dialog = f.t->frmaccount();
             dialog.txtusername.setText("bob");
             dialog.txtpassword.setText("BOB2");
             dialog.txtaccount.setText("201");
             dialog.cmdLoginAA_Click();
             EXPECT_FALSE(dialog.isVisible());
         }},
        {"another user of the account logged in, then out",
         [](Accounts &f) {
             auto carol = f.login("carol", "CAROL3", 101);
             ASSERT_TRUE(f.waitFor([&] { return f.loggedIn(carol); }));
             f.settle();
             f.select(carol);
             f.t->frmMain().MnuDisconnecte_Click();
             EXPECT_EQ(f.status(carol), "Disconnected");
         }},
        {"another user's account typed, refused as invalid",
         [](Accounts &f) {
             auto bob = f.login("bob", "BOB2", 101);
             ASSERT_TRUE(f.waitFor([&] { return f.notes(bob) == "Invalid account ID"; }));
         }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        testsupport::BrokerData data = terminale2e::brokerData();
        data.users << testsupport::BrokerUser{.name = "carol", .password = "CAROL3", .id = 10, .privs = "1,2,3,4"};
        Accounts f(data);
        f.logIn({{"alice", "ALICE1", 101}});
        ReportModel &trades = f.t->frmTrade().lvwOpenPos;
        ReportModel &market = f.t->frmorder().lvwConClients;
        ReportModel &entry = f.t->frmlimitorder().lvwConClients;
        ASSERT_EQ(column(trades, 0), QStringList{"5001"});

        ASSERT_NO_FATAL_FAILURE(road.take(f));
        f.settle();
        f.t->refresh().runBatch();
        EXPECT_EQ(f.status(f.sessions[0]), "Connected");
        EXPECT_EQ(column(trades, 0), QStringList{"5001"});
        EXPECT_EQ(column(market, 0), QStringList{"101"});
        EXPECT_EQ(column(entry, 0), QStringList{"101"});

        frmorder &pane = f.t->frmorder();
        SelectComboItem(pane.cbsymbols, "EURUSD");
        pane.txtammount.setText("1");
        pane.CBdis.setCurrentIndex(0);
        if (market.count() != 1)
            continue; // said above: the account has no row to order from
        market.setChecked(1, true);
        pane.cmddis_Click();
        ASSERT_TRUE(pane.inOrderMode());
        pane.cmdbuy_Click();
        ASSERT_TRUE(f.waitFor([&] { return trades.count() == 2; }));
        f.settle();
        QStringList orders; // who sent each market order
        for (const QString &user : QStringList{"alice", "alicee", "bob", "carol"}) {
            for (const testsupport::BrokerRequest &request : f.broker.requestsOf(user)) {
                if (request.token == kestro::NEW_ORDER_TOKEN)
                    orders << user;
            }
        }
        EXPECT_EQ(orders, QStringList{"alice"});

        // The account's last session logged out: the account leaves the panes.
        f.select(f.sessions[0]);
        f.t->frmMain().MnuDisconnecte_Click();
        EXPECT_EQ(trades.count(), 0);
        EXPECT_EQ(market.count(), 0);
        EXPECT_EQ(entry.count(), 0);
    }
}

} // namespace
