#pragma once
// What the sessions tell the panes: one function for each thing that happened to an account,
// its positions, its orders or the prices. Each pane keeps its own rows and updates them from
// here, so a session never writes a pane's cells nor includes a pane. The terminal's
// implementation forwards each function to the panes it concerns.
//
// Every function ignores what it tells unless the implementation overrides it.

#include <QtGlobal>

#include <vector>

namespace orbiton {
class COOpenPosition;
}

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

protected:
    TradingNews() = default;
    ~TradingNews() = default;
};

} // namespace marvane
