/*
 * Provides the base fixture for accounts-engine tests. Its constructor binds a
 * CAccountsTransactions engine to a symbol table in client-side execution and adds USD (id 1) and
 * three pairs referenced to it. It then connects the engine's list-view, new-account, deletion,
 * parameter-count and log signals to vectors that tests inspect and clear. Helpers build clients
 * from a nine-values-per-symbol parameter list, accounts with fixed deposit, margin and credit,
 * and position and order row strings. tick sets quotes and then runs the engine's price-change
 * handling, while setPrice changes quotes alone.
 */
#pragma once
// A small book for accounts-engine tests: a symbol table with a money symbol (id 1) and a few
// pairs quoted against it, an engine in client-side execution, and records of its events.

#include "trading/infrastructure/generals.h"
#include "trading/model/account.h"
#include "trading/model/account_refs.h"
#include "trading/model/accounts.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/client_param.h"
#include "trading/model/clients.h"
#include "trading/model/cur_account.h"
#include "trading/model/engine_values.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"
#include "trading/model/summaries.h"
#include "trading/model/symbol_trading_times.h"
#include "trading/model/symbols.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace kestro::test {

// The ten values the list-view events carry.
using Figures = AccountFigures;

// One client-parameter entry; the list carries nine values per symbol.
struct ParamEntry
{
    qint32 symbol;
    QString spread = QStringLiteral("2");
    double commission = 0;
};

inline QString paramList(const std::vector<ParamEntry> &entries)
{
    QStringList values;
    for (const ParamEntry &e : entries) {
        // Each entry gives nine values: symbol, spread, three zeros, commission, 100, 0.1 and 0.
        // For example {{1}} gives "1,2,0,0,0,0,100,0.1,0", and entries are joined with commas into
        // one flat list.
        values << QString::number(e.symbol) << e.spread << QStringLiteral("0") << QStringLiteral("0")
               << QStringLiteral("0") << QString::number(e.commission) << QStringLiteral("100")
               << QStringLiteral("0.1") << QStringLiteral("0");
    }
    return values.join(QLatin1Char(','));
}

class EngineFixture : public ::testing::Test
{
protected:
    enum : qint32 { USD = 1, EURUSD = 2, GBPUSD = 3, AUDUSD = 4 };

    EngineFixture()
    {
        // The engine is bound to the table before symbols are added through it; listeners are
        // connected last, so building the book records no events.
        engine.InitializeNeededData(symbols, CLIENT_SIDE_EXECUTION);
        // USD refers to itself at a price of 1, so amounts already in money convert unchanged.
        addSymbol(USD, USD, 1, 1);
        addSymbol(EURUSD, USD, 1.1000, 1.1002);
        addSymbol(GBPUSD, USD, 1.3000, 1.3003);
        addSymbol(AUDUSD, USD, 0.6500, 0.6502);
        listen(engine);
    }

    void listen(CAccountsTransactions &e)
    {
        // Each handler copies the signal's reference arguments at once; the Figures fields follow
        // the signal's argument order.
        e.UpdateListView.connect([this](qint32 &c, qint32 &a, double &b, double &f, double &cr, double &eq,
                                        double &mr, double &ml, double &em, qint32 &n) {
            updates.push_back({c, a, b, f, cr, eq, mr, ml, em, n});
        });
        e.NewAccountSummeriesData.connect([this](qint32 &c, qint32 &a, double &b, double &f, double &cr,
                                                 double &eq, double &mr, double &ml, double &em, qint32 &n) {
            newAccounts.push_back({c, a, b, f, cr, eq, mr, ml, em, n});
        });
        e.DeleteFromListView.connect([this](qint32 &c, qint32 &a) { deleted.push_back({c, a}); });
        // Only the account count carried by ParametersChanged is recorded.
        e.ParametersChanged.connect([this](qint32 &n) { accountCounts.push_back(n); });
        e.AddLogEntry.connect([this](QString &msg, qint16 &) { logs.push_back(msg); });
    }

    // A symbol of contract size 100,000 whose profit converts through refId: times its price, or
    // (refCase 2) over it.
    std::shared_ptr<CSymbol> addSymbol(qint32 id, qint32 refId, double bid, double ask, qint16 refCase = 1)
    {
        const QString day = QStringLiteral("SUNDAY");
        const QString t = QStringLiteral("00:00");
        auto symbol = engine.NewSymbol(
            1, refCase, 1, 100000, QStringLiteral("01/01/2024 00:00:00"), 0, 0, bid, ask, true, true, refId,
            -4, symbol_type, QStringLiteral("S%1").arg(id), id, day, t, day, t, t, t, t, t, t, t, false,
            QString(), false, 1, 1, false, false, 0, 0, QString(), false, 60, FromBidSpread, QString(), 0, 0);
        // A refused symbol is reported as a failure but still returned as null, and the
        // constructor goes on.
        EXPECT_TRUE(symbol) << "symbol " << id;
        return symbol;
    }

    void setPrice(qint32 id, double bid, double ask)
    {
        // Symbols are keyed by their id as a string.
        const auto symbol = symbols->Item(QString::number(id));
        symbol->setBid(bid);
        symbol->setAsk(ask);
    }

    // Applies a price change the way the owner does: new quotes, then the engine's road.
    void tick(qint32 id, double bid, double ask)
    {
        setPrice(id, bid, ask);
        // The engine's handling runs only here; setPrice alone leaves reported figures on the old
        // quotes.
        engine.DealWithChangedSymbolPrices(symbols->Item(QString::number(id)));
    }

    std::shared_ptr<CClient> addClient(qint32 id, const QString &params, QVariant parent = QVariant::fromValue(nullptr))
    {
        auto node = engine.AddNewClient(id, params, parent, CLIENT_TYPE, false, EQUITY_LIQUIDATION, 0,
                                        QStringLiteral("First"), QString(), QString(), QStringLiteral("Last"),
                                        QStringLiteral("user%1").arg(id), 1, ON_OPEN_TYPE);
        // Params are marked loaded only when the engine returned a node; a refused client comes
        // back null.
        if (node)
            node->setParamsLoaded(true);
        return node;
    }

    std::shared_ptr<CClient> addTrader(qint32 id)
    {
        // Gives the trader all four symbols with the default spread of 2 and no commission.
        return addClient(id, paramList({{USD}, {EURUSD}, {GBPUSD}, {AUDUSD}}));
    }

    // Deposit 10000, margin requirement 500, credit 100; loaded quietly.
    std::shared_ptr<CAccount> addAccount(qint32 client, qint32 account, bool loading = true)
    {
        // loading defaults to true, the quiet load the comment above names.
        return engine.AddNewAccount(client, account, 1, 0, 0, 500, 0, 10000, 100, 0, 0, 0, false, false, loading);
    }

    QString posRow(qint32 ticket, qint32 symbol, double lots, double price, int side = 1,
                   double interest = 0, const QString &note = QString())
    {
        // lots appears twice in the row, once as the position's size and again later.
        return generals.PosRowString(7, 12, ticket, QStringLiteral("01/02/2024 10:00:00"), lots, price, symbol,
                                     QVariant(), QVariant(), side, 0, lots, QStringLiteral("S"), interest,
                                     QString(), note);
    }

    QString orderRow(qint32 id, qint32 symbol, const QString &kind, qint32 ticket, double price = 1.2,
                     double sl = -1, double tp = -1, int side = 1)
    {
        return generals.OrderRowString(id, QStringLiteral("01/02/2024 10:00:00"), side, 1, symbol, price, kind,
                                       ticket, sl, tp, 0, QString());
    }

    std::shared_ptr<CCurAccount> indexOf(qint32 symbol) const
    {
        // Each symbol's Ref1 is its index of accounts and clients.
        return symbols->Item(QString::number(symbol))->Ref1();
    }

    QStringList holders(qint32 symbol) const
    {
        QStringList keys;
        // Keys follow NewEnum's order, so list comparisons depend on the order in which accounts
        // were listed.
        for (const auto &ref : indexOf(symbol)->AccountsHavePositions()->NewEnum())
            keys << ref->IndexKey();
        return keys;
    }

    QStringList orderHolders(qint32 symbol) const
    {
        QStringList keys;
        for (const auto &ref : indexOf(symbol)->AccountsHaveOrders()->NewEnum())
            keys << ref->IndexKey();
        return keys;
    }

    CGenerals generals;
    std::shared_ptr<CSymbols> symbols = std::make_shared<CSymbols>();
    CAccountsTransactions engine;
    // The event vectors are never cleared by the fixture; they grow across a test until a test
    // clears them.
    std::vector<Figures> updates;
    std::vector<Figures> newAccounts;
    std::vector<std::pair<qint32, qint32>> deleted;
    std::vector<qint32> accountCounts;
    std::vector<QString> logs;
};

} // namespace kestro::test
