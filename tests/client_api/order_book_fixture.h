#pragma once
// The accounts manager over a small book, with every request it hands to its data client
// recorded. The data client logs in on demand (the back-office operations test that).
//
// Symbols: 1 USD, 2 EURGBP (bid 0.85, ask 0.8502, converting through 3), 3 GBPUSD (bid 1.3,
// ask 1.3002, through 1), 4 XAUUSD (not in use), 5 GOLD (delivery offered). Client 7 "ann" has a
// parameter for each (lots from 0.1 to 10 in steps of 0.1; a spread of 3 pips on EURGBP and 2 on
// GBPUSD) and the accounts 70 (selected, equity 10000) and 71 (locked); client 8 "bo" (an
// office above 7) has the account 80. Account 70 holds 1001 (buy 1.5 EURGBP), 1002 (sell 2
// EURGBP) and 1003 (buy 5 GOLD at 100).

#include "client_api/facade/accounts_manager.h"
#include "client_api/facade/symbols_manager.h"
#include "tests/client_api/account_rows.h"
#include "tests/client_api/data_client_fixture.h"
#include "tests/client_api/symbols_fixture.h"
#include "tests/support/request_recorder.h"
#include "trading/model/account.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/client.h"
#include "trading/model/clients.h"
#include "trading/model/open_position.h"

#include <functional>

namespace apitest {

// One symbol's nine parameter values: lots from 0.1 to 10.
inline QString orderParam(qint32 symbol, const QString &spread = "0")
{
    return QStringList{QString::number(symbol), spread, "0", "5", "7", "0", "10", "0.1", "0"}.join(u',');
}

class OrderBookTest : public DataClientTest
{
public:
    OrderBookTest()
    {
        using orbiton::test::symbolRow;
        testsupport::SymbolListRow gold = symbolRow(5, "GOLD", 1, "-2", "100", "100.5");
        gold.enableDelivery = "1";
        testsupport::SymbolListRow xau = symbolRow(4, "XAUUSD", 1, "-2", "1900", "1901");
        xau.isUsed = "0";
        testsupport::SymbolListRow eurgbp = symbolRow(2, "EURGBP", 3, "-4", "0.85", "0.8502");
        eurgbp.lastQuoteTime = "09:59:58";
        const QList<QStringList> rows = testsupport::symbolListRows(
            {eurgbp, symbolRow(3, "GBPUSD", 1, "-4", "1.3", "1.3002"), symbolRow(1, "USD", 1), xau, gold});
        EXPECT_TRUE(symbols.SymbolsRecieved(false, rows, qint32(rows.size()), 35));
        symbols.setLastTickTime("10:00:01");
        dc->ClientServer->SetEventManager(recorder.eventManager());
        accounts.SetRefs(symbols, *dc, security);

        accounts.ClientsRecieved(false,
                                 {orbiton::test::clientRow(8, orderParam(2), "0", kestro::OFFICE_TYPE, 1, "Bo", "bo"),
                                  orbiton::test::clientRow(7, params7(), "8")},
                                 2, 13);
        accounts.AccountsRecieved(false,
                                  {orbiton::test::accountRow(7, 70), orbiton::test::accountRow(7, 71, "1"),
                                   orbiton::test::accountRow(8, 80)},
                                  3, 7);
        accounts.CompDataResultReceived(1, 7, 70, 0, "", false, false, params7());
        accounts.SummariesResultReceived(0, 0, 0, 0, 0, 10000, 0, 0);
        accounts.OpenPositionsReceived(false, {orbiton::test::positionRow(7, 70, 1001, "Buy", "1.5", 2, "0.84"),
                                               orbiton::test::positionRow(7, 70, 1002, "Sell", "2", 2, "0.86"),
                                               orbiton::test::positionRow(7, 70, 1003, "Buy", "5", 5, "100")});
        recorder.clear();
    }

    static QString params7()
    {
        return QStringList{orderParam(1), orderParam(2, "3"), orderParam(3, "2"), orderParam(4), orderParam(5)}.join(
            u',');
    }

    // The request a CClientServer sends for the call, to compare with what the manager sent.
    static testsupport::RecordedRequest expected(const std::function<void(orbiton::CClientServer &)> &call)
    {
        testsupport::RequestRecorder reference;
        orbiton::CClientServer requests;
        requests.SetEventManager(reference.eventManager());
        call(requests);
        return reference.last();
    }

    kestro::CAccountsTransactions &model() { return *accounts.AccountsTransactions(); }
    std::shared_ptr<kestro::CAccount> account(qint32 id) { return model().AccountByAccountID(id); }
    std::shared_ptr<kestro::CClient> client(qint32 id) { return model().Clients()->Item(QString::number(id)); }
    std::shared_ptr<kestro::COpenPosition> position(qint32 ticket)
    {
        return account(70)->OpenPositions()->Item(QString::number(ticket));
    }
    std::shared_ptr<kestro::CClientParam> param(qint32 symbol) { return client(7)->SymbolParam(symbol); }

    orbiton::CSymbolsManager symbols{fake.runtime()};
    testsupport::RequestRecorder recorder;
    orbiton::CAccountsManager accounts{fake.runtime()};
};

} // namespace apitest
