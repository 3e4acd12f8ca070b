#pragma once
// A small book over a symbols manager: symbol 2 (EURGBP) converts its profit through symbol 3
// (GBPUSD), which converts through the account currency 1; client 7 has parameters for all
// three (spreads of 3 and 2 pips and a price offset of 2 pips on EURGBP and GBPUSD), one account 70 with two positions and one entry order on
// EURGBP. Client 8 has a parameter for EURGBP only.

#include "tests/client_api/symbols_fixture.h"

#include "trading/model/account.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/client.h"
#include "trading/model/client_param.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"
#include "trading/model/summaries.h"

#include <QStringList>

namespace orbiton::test {

// Nine values per symbol: id, spread, source plus, limit and stop offsets, commission, maximum
// and minimum lots, price offset.
inline QString paramEntry(qint32 symbol, const QString &spread, double commission = 0, int priceOffset = 0)
{
    return QStringList{QString::number(symbol), spread, "0", "5", "7", QString::number(commission), "100", "0.1",
                       QString::number(priceOffset)}
        .join(',');
}

class BookTest : public SymbolsManagerTest
{
protected:
    BookTest()
    {
        SymbolListRow eurgbp = symbolRow(2, "EURGBP", 3, "-4", "0.85", "0.8502");
        eurgbp.high = "0.8611";
        eurgbp.low = "0.8433";
        eurgbp.lastQuoteTime = "09:59:58";
        eurgbp.tickPips = "5";
        eurgbp.factor = "100000";
        EXPECT_TRUE(load({eurgbp, symbolRow(3, "GBPUSD", 1, "-4", "1.3", "1.3002"), symbolRow(1, "USD", 1)}));
        manager.setGWPricesStep(3);

        engine.InitializeNeededData(manager.Symbols(), kestro::CLIENT_SIDE_EXECUTION);
        const QString params =
            paramEntry(1, "0") + ',' + paramEntry(2, "3", 3.5, 2) + ',' + paramEntry(3, "2", 0, 2);
        client = engine.AddNewClient(7, params, QVariant::fromValue(nullptr), kestro::CLIENT_TYPE, false,
                                     kestro::EQUITY_LIQUIDATION, 0, "Ann", "B.", "", "Smith", "ann", 1,
                                     kestro::ON_CLOSE_TYPE);
        client->setParamsLoaded(true);
        otherClient = engine.AddNewClient(8, paramEntry(2, "1"), QVariant::fromValue(nullptr), kestro::OFFICE_TYPE,
                                          false, kestro::EQUITY_LIQUIDATION, 0, "Bo", "", "", "", "bo", 1,
                                          kestro::ON_OPEN_TYPE);
        // Commission -5, margin -500, net profit 100, deposit 10000, credit 250, interest -2.
        account = engine.AddNewAccount(7, 70, 1, 1, -5, -500, 100, 10000, 250, 0, 0, -2, false, true, true);
        buy = engine.AddNewOpenPosition(7, 70, 1001, 2, 1.5, 0.84, 1, 0.5, "01/02/2026 10:00:00", "", true);
        sell = engine.AddNewOpenPosition(7, 70, 1002, 2, 2, 0.86, -1, 0, "01/02/2026 10:05:00", "", true);
        order = engine.AddNewOrder(7, 70, 501, kestro::LimitOrdersType, kestro::BuyStopType, 1001, 0.5, 2, 0.8612,
                                   -1, -1, 0, 0, fake.clock().now(), "01/02/2026 11:00:00");
        EXPECT_TRUE(client && otherClient && account && buy && sell && order);
    }

    std::shared_ptr<kestro::CClientParam> param(qint32 symbolId) const { return client->SymbolParam(symbolId); }

    // A price change as the API object delivers it: the text to the manager, each changed
    // symbol to the model.
    void tick(const QString &text)
    {
        auto connection = manager.DealWithChangedSymbolPrices.connect(
            [this](std::shared_ptr<kestro::CSymbol> &s) { engine.DealWithChangedSymbolPrices(s); });
        manager.MarketDataReceived(text);
        connection.disconnect();
    }

    kestro::CAccountsTransactions engine{fake.runtime().clock};
    std::shared_ptr<kestro::CClient> client;
    std::shared_ptr<kestro::CClient> otherClient;
    std::shared_ptr<kestro::CAccount> account;
    std::shared_ptr<kestro::COpenPosition> buy;
    std::shared_ptr<kestro::COpenPosition> sell;
    std::shared_ptr<kestro::COrder> order;
};

} // namespace orbiton::test
