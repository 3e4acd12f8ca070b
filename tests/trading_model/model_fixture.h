#pragma once
// A small market for the trading model's tests: symbol 2 (four decimals, bid 1.2000, ask 1.2002)
// converts its profit through symbol 3 (bid and ask 1.5), which is its own reference; one client
// node with one account and parameters for both symbols.

#include "trading/model/accounts.h"
#include "trading/model/client.h"
#include "trading/model/client_param.h"
#include "trading/model/clients.h"
#include "trading/model/summaries.h"
#include "trading/model/symbols.h"

#include <gtest/gtest.h>

namespace kestro::testing {

inline std::shared_ptr<CSymbol> makeSymbol(qint32 id, qint32 refId, qint16 pipLocation, double bid, double ask)
{
    auto s = std::make_shared<CSymbol>();
    s->setID(id);
    s->setPipLocation(pipLocation);
    s->setRefID(refId);
    s->setBid(bid);
    s->setAsk(ask);
    s->setFactor(100000);
    s->setPriceCase(1);
    s->setRefPriceCase(1);
    return s;
}

struct Market : ::testing::Test
{
    CSymbols symbols;
    CClients clients;
    std::shared_ptr<CSymbol> eur = symbols.AddByObject(makeSymbol(2, 3, -4, 1.2000, 1.2002));
    std::shared_ptr<CSymbol> usd = symbols.AddByObject(makeSymbol(3, 3, -4, 1.5, 1.5));
    // Symbol 2: spread 3 pips, commission 3.5 a lot; symbol 3: spread 0.
    std::shared_ptr<CClient> client = clients.Add(7, QStringLiteral("2,3,0,5,6,3.5,100,0.1,0,3,0,0,0,0,0,100,0.1,0"),
                                                  QVariant::fromValue(nullptr), CLIENT_TYPE, false,
                                                  EQUITY_LIQUIDATION, 0, {}, {}, {}, {}, {}, symbols, nullptr, 1,
                                                  ON_CLOSE_TYPE);
    std::shared_ptr<CAccount> account = addAccount(70);

    std::shared_ptr<CAccount> addAccount(qint32 id)
    {
        return client->Accounts()->Add(client, std::make_shared<CSummaries>(), id, client->ClientID(),
                                       NormalAccountType, false, false, false);
    }
    std::shared_ptr<CClientParam> param(qint32 symbolId) { return client->SymbolParam(symbolId); }
};

} // namespace kestro::testing
