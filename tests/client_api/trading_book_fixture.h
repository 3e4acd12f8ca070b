#pragma once
// An accounts manager over a loaded book, its requests recorded, for the live updates, the
// lookups, the price rules and the entry orders:
//
//   symbols  1 USD, 2 EURUSD (bid 1.2498, ask 1.2500 with the client's 2-pip spread),
//            3 GBPUSD (bid 1.3000), 4 XAUUSD (not in use), all converting through 1
//   client 5 "ann": parameters for 1 to 4 (limit offset 10, stop offset 20, lots 0.1 to 10),
//            accounts 6 (selected) and 7; client 9 "desk" below 5, without accounts;
//            client 8 "bo": a parameter for 2 only (spread Null), account 80
//   account 6: buy 1001 (1 lot EURUSD), sell 1002 (2 lots EURUSD), buy 1003 (1 lot GBPUSD),
//            entry order 501 (buy limit EURUSD at 1.2400) and SL/TP order 502 (closing 1001,
//            stop-loss 1.2300, take-profit 1.2700)
//   account 7: buy 3001 (1 lot EURUSD)

#include "client_api/facade/accounts_manager.h"
#include "client_api/protocol/data_client.h"
#include "client_api/protocol/security.h"
#include "tests/client_api/account_rows.h"
#include "tests/client_api/symbols_fixture.h"
#include "tests/support/request_recorder.h"
#include "trading/infrastructure/row_codecs.h"
#include "trading/model/account.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/client.h"
#include "trading/model/client_param.h"
#include "trading/model/clients.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"

#include <QStringList>

namespace orbiton::test {

// Nine values per symbol: id, spread, source plus, limit and stop offsets, commission, maximum
// and minimum lots, price offset.
inline QString tradingParam(qint32 symbol, const QString &spread = "2")
{
    return QStringList{QString::number(symbol), spread, "0", "10", "20", "1.5", "10", "0.1", "0"}.join(',');
}

// A position row as the server pushes it.
inline QString pushedPosition(qint32 client, qint32 account, qint32 ticket, int side, double lots, qint32 symbol,
                              double price)
{
    kestro::PosRowArgs a;
    a.client = client;
    a.account = account;
    a.ticket = ticket;
    a.time = "01/02/2026 12:00:00";
    a.lots = lots;
    a.price = price;
    a.symbolId = symbol;
    a.side = side;
    a.checked = 0;
    a.originalLots = lots;
    a.openInterest = 0;
    return kestro::posRowString(a);
}

// A pending-order row as the server pushes it ("LO" entry order, "ST" SL/TP order).
inline QString pushedOrder(qint32 id, const QString &kind, int side, double lots, qint32 symbol, double price,
                           qint32 position = 0, double sl = -1, double tp = -1)
{
    kestro::OrderRowArgs a;
    a.ticket = id;
    a.time = "01/02/2026 12:00:00";
    a.side = side;
    a.lots = lots;
    a.symbolId = symbol;
    a.price = price;
    a.kind = kind;
    a.positionTicket = position;
    a.stopLoss = sl;
    a.takeProfit = tp;
    a.status = 1;
    a.note = "";
    return kestro::orderRowString(a);
}

// The book's symbol-list rows.
inline QList<QStringList> tradingBookSymbols()
{
    SymbolListRow xau = symbolRow(4, "XAUUSD", 1, "-2", "1900", "1900.5");
    xau.isUsed = "0";
    return testsupport::symbolListRows({symbolRow(1, "USD", 1), symbolRow(2, "EURUSD", 1, "-4", "1.2498", "1.25"),
                                        symbolRow(3, "GBPUSD", 1, "-4", "1.3", "1.3002"), xau});
}

// Loads the clients, the accounts, account 6's answers and account 7's pushed position into an
// accounts manager bound to a symbols manager that holds tradingBookSymbols.
inline void loadTradingBook(CAccountsManager &accounts)
{
    const QString params5 = QStringList{tradingParam(1, "0"), tradingParam(2), tradingParam(3), tradingParam(4)}.join(',');
    accounts.ClientsRecieved(false,
                             {clientRow(5, params5, "0", kestro::CLIENT_TYPE, kestro::ON_CLOSE_TYPE, "Ann", "ann"),
                              clientRow(9, "", "5", kestro::OFFICE_TYPE, 1, "Desk", "desk"),
                              clientRow(8, tradingParam(2, ""), "0", kestro::CLIENT_TYPE, 1, "Bo", "bo")},
                             3, 13);
    accounts.AccountsRecieved(false, {accountRow(5, 6), accountRow(5, 7), accountRow(8, 80)}, 3, 7);
    accounts.CompDataResultReceived(1, 5, 6, 0, "", false, false, params5);
    accounts.OpenPositionsReceived(false, {positionRow(5, 6, 1001, "Buy", "1", 2, "1.24"),
                                           positionRow(5, 6, 1002, "Sell", "2", 2, "1.26"),
                                           positionRow(5, 6, 1003, "Buy", "1", 3, "1.29")});
    accounts.PendingOrdersReceived(false, {orderRow(501, "LO", kestro::BuyType, 2, "1.24"),
                                           orderRow(502, "ST", kestro::SellType, 2, "0", 1001, "1.23", "1.27")});
    // The other account's position, as the server pushes it.
    accounts.NewOpenPosMsg(5, 7, pushedPosition(5, 7, 3001, kestro::BuyType, 1, 2, 1.25));
}

class TradingBookTest : public SymbolsManagerTest
{
public: // reached from the cases of table tests
    TradingBookTest()
    {
        EXPECT_TRUE(load(tradingBookSymbols()));
        dc.ClientServer->SetEventManager(recorder.eventManager());
        accounts.SetRefs(manager, dc, security);
        loadTradingBook(accounts);
        recorder.clear();
    }

    kestro::CAccountsTransactions &model() { return *accounts.AccountsTransactions(); }
    std::shared_ptr<kestro::CAccount> account(qint32 id) { return model().AccountByAccountID(id); }
    std::shared_ptr<kestro::CClient> client(qint32 id) { return model().Clients()->Item(QString::number(id)); }
    std::shared_ptr<kestro::CClientParam> param(qint32 symbolId) { return client(5)->SymbolParam(symbolId); }
    // A price change of one symbol as the API object hands it on.
    void tick(qint32 symbolId, double bid, double ask)
    {
        const auto s = symbol(symbolId);
        s->setBid(bid);
        s->setAsk(ask);
        accounts.DealWithChangedSymbolPrices(s);
    }

    orbiton::CDataClient dc{fake.runtime()};
    testsupport::RequestRecorder recorder;
    std::shared_ptr<CSecurity> security = std::make_shared<CSecurity>();
    CAccountsManager accounts{fake.runtime()};
};

} // namespace orbiton::test
