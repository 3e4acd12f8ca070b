#pragma once
// What the sessions tell the panes: one function for each thing that happened to an account,
// its positions, its orders or the prices. Each pane keeps its own rows and updates them from
// here, so a session never writes a pane's cells nor includes a pane. The terminal's
// implementation forwards each function to the panes it concerns.
//
// Every function ignores what it tells unless the implementation overrides it.

#include <QString>
#include <QtGlobal>

#include <vector>

namespace orbiton {
class COSymbol;
class COOpenPosition;
} // namespace orbiton

namespace marvane {

class TradingNews
{
public:
    TradingNews(const TradingNews &) = delete;
    TradingNews &operator=(const TradingNews &) = delete;

    // --- an account's rows as a whole: its book reloaded, its logout
    // The account's open positions as its book loaded them: they replace the account's rows.
    virtual void OpenPositionsLoaded(qint32 /*account*/, const std::vector<orbiton::COOpenPosition> & /*book*/) {}
    // The account logged out or was refused: its positions' rows go, with their net figures.
    virtual void PositionsOfAccountGone(qint32 /*account*/) {}
    // Its pending orders' rows go.
    virtual void OrdersOfAccountGone(qint32 /*account*/) {}

    // --- prices and figures (a price wave tells these once per session, or per position)
    // A session saw a new price of any symbol: what is worked out from all the prices is stale.
    virtual void pricesMoved() {}
    // The reference session's bid and ask of a symbol changed, quoted at `quoteTime` as shown.
    virtual void symbolPriceChanged(const orbiton::COSymbol & /*symbol*/, const QString & /*quoteTime*/) {}
    // A session's day high and low of a symbol changed.
    virtual void symbolHighLowChanged(const orbiton::COSymbol & /*symbol*/) {}
    // An open position of the account has a new current price and floating profit/loss.
    virtual void positionProfitChanged(qint32 /*account*/, const orbiton::COOpenPosition & /*position*/) {}

protected:
    TradingNews() = default;
    ~TradingNews() = default;
};

} // namespace marvane
