// The book of one login loaded over real TCP against the scripted loopback test trading server:
// a data client logged in, its answers handed to a symbols manager and an accounts manager the
// way the API object wires them, and a price push that reaches only the changed symbols.

#include "client_api/facade/accounts_manager.h"
#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "client_api/protocol/security.h"
#include "platform/qt_socket_connection.h"
#include "tests/client_api/account_rows.h"
#include "tests/client_api/book_fixture.h"
#include "tests/support/fake_runtime.h"
#include "tests/support/server_wait.h"
#include "trading/infrastructure/tokens.h"
#include "trading/model/clients.h"

#include <gtest/gtest.h>

namespace {

using namespace orbiton;
using orbiton::test::accountRow;
using orbiton::test::clientRow;
using orbiton::test::orderRow;
using orbiton::test::paramEntry;
using orbiton::test::positionRow;
using orbiton::test::symbolRow;

// A multi-row answer in the script's words: each row one quoted parameter, cells joined by "|".
QString rowsStep(const QList<QStringList> &rows, const QString &drop = {})
{
    // The step begins with the script's send-rows command. Each row then becomes one quoted
    // parameter whose cells are joined by "|", so the rows {"2","EURGBP"} and {"1","USD"} give:
    // send-rows RESULT_TOKEN "2|EURGBP" "1|USD".
    QString step = QStringLiteral("send-rows RESULT_TOKEN");
    for (const QStringList &row : rows)
        step += QStringLiteral(" \"") + row.join('|') + '"';
    // A non-empty drop adds " drop " and its value to the step. The symbols answer below uses drop
    // "2", and its next step expects RESULT_LOST_TOKEN 2 from the client.
    if (!drop.isEmpty())
        step += QStringLiteral(" drop ") + drop;
    return step;
}

// Each test gets one data client, one symbols manager and one accounts manager, all built from the
// same copy of the fake runtime. The test trading server answers on a loopback port.
class AccountsEndToEnd : public ::testing::Test
{
protected:
    AccountsEndToEnd()
    {
        platform::Runtime runtime = fake.runtime();
        // The factory is replaced in the copy before any object is built from it. Every connection
        // the data client opens is therefore a real Qt socket, not a fake one.
        runtime.createConnection = [] { return std::make_unique<platform::QtSocketConnection>(); };
        dc = std::make_unique<CDataClient>(runtime);
        symbols = std::make_unique<CSymbolsManager>(runtime);
        accounts = std::make_unique<CAccountsManager>(runtime);
        // The data client and the accounts manager hold the same security object.
        dc->SecurityRef = security;
        // SetRefs gives the accounts manager the symbols manager and the data client it works
        // through.
        accounts->SetRefs(*symbols, *dc, security);
        // With a step of 3, the price push at the end of the script is read as a time followed by
        // groups of three cells: symbol id, then two prices.
        symbols->setGWPricesStep(3);
        // The handlers are connected before the server listens and the client logs in, so no
        // answer can arrive before its handler exists.
        wire();
        // The port is known only once listening succeeds, which is why SetServerPort comes after
        // this call.
        EXPECT_TRUE(server.listen());
        dc->SetLoginType("CLIENTAPI");
        dc->SetFirstIP("127.0.0.1");
        dc->SetServerAddress("127.0.0.1");
        dc->SetServerPort(server.port());
        dc->SetLoginUN("alice");
        dc->SetLoginPW("s3cret");
    }

    // The answers go where the API object sends them.
    void wire()
    {
        // The symbols manager's return value is kept, so the test can check that the symbols
        // answer was accepted.
        dc->SymbolsRecieved.connect([this](bool noRows, const qdc::ResultRows &rows, qint32 results, qint16 params) {
            symbolsLoaded = symbols->SymbolsRecieved(noRows, rows, results, params);
        });
        dc->ClientsRecieved.connect([this](bool noRows, const qdc::ResultRows &rows, qint32 results, qint16 params) {
            accounts->ClientsRecieved(noRows, rows, results, params);
        });
        // An accounts answer without rows is dropped here and never reaches the accounts manager.
        dc->AccountsRecieved.connect([this](bool noRows, const qdc::ResultRows &rows, qint32 results, qint16 params) {
            if (!noRows)
                accounts->AccountsRecieved(noRows, rows, results, params);
        });
        dc->CompDataReceived.connect([this](qint32 ret, qint32 client, qint32 account, double margin,
                                            const QString &date, bool checked, bool liquidated, const QString &params) {
            accounts->CompDataResultReceived(ret, client, account, margin, date, checked, liquidated, params);
        });
        dc->SummariesResultReceived.connect([this](qint16 r, double a, double b, double c, double d, double e,
                                                   double f, double g) {
            accounts->SummariesResultReceived(r, a, b, c, d, e, f, g);
        });
        // The result count and parameter count are ignored; the manager takes only the rows.
        dc->OpenPositionsRecieved.connect([this](bool noRows, const qdc::ResultRows &rows, qint32, qint16) {
            accounts->OpenPositionsReceived(noRows, rows);
        });
        dc->PendingOrdersRecieved.connect([this](bool noRows, const qdc::ResultRows &rows, qint32, qint16) {
            accounts->PendingOrdersReceived(noRows, rows);
            // The flag is set after the manager has handled the orders, so a true value means the
            // orders answer was fully processed.
            ordersLoaded = true;
        });
        dc->ReceivePrices.connect([this](const QString &text) { symbols->MarketDataReceived(text); });
        // The ids of the symbols reported as changed are collected in the order they are reported;
        // the test expects exactly one.
        symbols->DealWithChangedSymbolPrices.connect([this](std::shared_ptr<kestro::CSymbol> &s) { priced << s->ID(); });
        // Only the first value of each SummariesChanged signal is recorded; the test calls it the
        // balance.
        accounts->SummariesChanged.connect(
            [this](double &balance, double &, double &, double &, double &, double &, double &) { balances << balance; });
    }

    // Waits on the server until done returns true, so that both sides of the loopback exchange
    // make progress.
    void waitFor(const std::function<bool()> &done) { testsupport::waitForServer(server, done); }

    testsupport::FakeRuntime fake;
    // The server gets its own tokens object, separate from anything the client side uses.
    testsupport::TestTradingServer server{std::make_shared<kestro::CTokens>()};
    std::shared_ptr<CSecurity> security = std::make_shared<CSecurity>();
    std::unique_ptr<CDataClient> dc;
    std::unique_ptr<CSymbolsManager> symbols;
    std::unique_ptr<CAccountsManager> accounts;
    bool symbolsLoaded = false;
    bool ordersLoaded = false;
    QList<double> balances;
    QList<qint32> priced;
};

TEST_F(AccountsEndToEnd, TheBookLoadsAndAPricePushReachesTheChangedSymbolsOnly)
{
    // These three parameter entries, for symbols 1, 2 and 3, are shared by the clients row and the
    // comp-data answer, so both describe the same trading parameters.
    const QString params = paramEntry(1, "0") + ',' + paramEntry(2, "3") + ',' + paramEntry(3, "2");
    // The server plays the steps in order. Each expect must match the client's next request before
    // the following step runs, so the order of the client's calls is part of the test.
    const QStringList script = {
        "expect LOGIN_TOKEN alice s3cret CLIENTAPI",
        "send RESULT_TOKEN OK 7 12 0",
        "expect 104 * * *",
        rowsStep({symbolRow(2, "EURGBP", 3, "-4", "0.85", "0.8502").cells(),
                  symbolRow(3, "GBPUSD", 1, "-4", "1.3", "1.3002").cells(), symbolRow(1, "USD", 1).cells()},
                 "2"),
        "expect RESULT_LOST_TOKEN 2",
        "expect RESULT_OK_TOKEN",
        "expect 313 0",
        rowsStep({clientRow(7, params)}),
        "expect RESULT_OK_TOKEN",
        "expect 314 0",
        rowsStep({accountRow(7, 70), accountRow(7, 71)}),
        "expect RESULT_OK_TOKEN",
        // The accounts answer: the market is started, then account 70 is selected.
        "expect 103",
        "send RESULT_TOKEN OK",
        "expect 224 \" 7\" 70",
        "send RESULT_TOKEN 1 7 70 1000 \"01/02/2026 10:00\" 1 0 \"" + params + '"',
        "expect 106 \" 7\" 70",
        "send RESULT_TOKEN 0 -5 -2 -500 100 10000 250 20",
        "expect 102 \" 7\" 70",
        rowsStep({positionRow(7, 70, 1001, "Buy", "1.5", 2, "0.84"), positionRow(7, 70, 1002, "Sell", "2", 3, "1.31")}),
        "expect RESULT_OK_TOKEN",
        "expect 111 \" 7\" 70",
        rowsStep({orderRow(501, "LO", kestro::SellType, 2, "0.8612"), orderRow(502, "MO", kestro::BuyType, 2, "0.85")}),
        "expect RESULT_OK_TOKEN",
        // Symbol 3 is quoted at the prices it has.
        "send 243 \"10:00:07,2,0.851,0.8512,3,1.3,1.3002\"",
    };
    // If the script cannot be loaded, the server's failure text is printed and the test stops.
    ASSERT_TRUE(server.loadScript(script.join('\n'))) << server.failure().toStdString();

    dc->Login();
    // Requests are sent only after the logon has been answered.
    waitFor([&] { return dc->LogedOn(); });
    // The three loading requests are sent back to back. The script expects them in this order:
    // symbols (104), clients (313), then accounts (314).
    dc->ClientServer->GetAllSymbols(12, "CLIENT", 12);
    dc->ClientServer->GetClients(0);
    dc->ClientServer->GetAccounts(0);
    // The price push is the script's last step, so the test waits both for the script to finish
    // and for at least one changed symbol.
    waitFor([&] { return server.finished() && !priced.isEmpty(); });

    EXPECT_TRUE(symbolsLoaded);
    EXPECT_EQ(symbols->Symbols()->Items().Count(), 3);
    ASSERT_TRUE(accounts->SelectedAccount());
    EXPECT_EQ(accounts->SelectedAccount()->AccountID(), 70);
    const auto &model = *accounts->AccountsTransactions();
    EXPECT_TRUE(model.AccountByAccountID(71));
    // The summaries answer, then every recompute of the model (positions added) reports it.
    ASSERT_FALSE(balances.isEmpty());
    // Every recorded balance must be the same value: 10000 + 20 + 100 - 5 - 2 = 10113, taken from
    // cells of the summaries answer.
    EXPECT_EQ(balances, QList<double>(balances.size(), 10000 + 20 + 100 - 5 - 2));
    const auto account = model.AccountByAccountID(70);
    EXPECT_EQ(account->OpenPositions()->Count(), 2);
    // The orders answer held two rows, 501 and 502; the account's model keeps one of them.
    EXPECT_EQ(account->Orders()->Count(), 1);
    EXPECT_TRUE(ordersLoaded);
    // Only symbol 2 changed. Its pushed prices (0.851, 0.8512) differ from those loaded (0.85,
    // 0.8502), while symbol 3 was pushed at the 1.3 and 1.3002 it already had.
    EXPECT_EQ(priced, QList<qint32>({2}));
    // The first cell of the push, before the first comma, becomes the last tick time.
    EXPECT_EQ(symbols->LastTickTime(), "10:00:07");
    // The whole exchange, from logon through the price push, runs over one accepted connection.
    EXPECT_EQ(server.connectionsAccepted(), 1);
}

} // namespace
