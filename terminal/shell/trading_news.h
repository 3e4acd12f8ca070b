#pragma once
// What the sessions tell the panes: one function for each thing that happened to an account,
// its positions, its orders or the prices. Each pane keeps its own rows and updates them from
// here, so a session never writes a pane's cells nor includes a pane. The terminal's
// implementation forwards each function to the panes it concerns.
//
// Every function ignores what it tells unless the implementation overrides it.

#include "client_api/facade/api_enums.h"
#include "client_api/facade/value_objects.h"
#include "trading/infrastructure/trading_enums.h"

#include <QList>
#include <QString>
#include <QtGlobal>
#include <QStringList>

#include <optional>
#include <vector>

namespace marvane {

class ReportModel;

class TradingNews
{
public:
    TradingNews(const TradingNews &) = delete;
    TradingNews &operator=(const TradingNews &) = delete;

    // --- an account's rows as a whole: its book reloaded, its logout
    // The account's open positions as its book loaded them: they replace the account's rows.
    virtual void accountBookLoaded(qint32 /*account*/, const std::vector<orbiton::COOpenPosition> & /*book*/) {}
    // The account logged out or was refused: its positions' rows go, with their net figures.
    virtual void accountPositionsDropped(qint32 /*account*/) {}

    // --- prices and figures (a price wave tells these once per session, or per position)
    // A session saw a new price of any symbol: what is worked out from all the prices is stale.
    virtual void pricesMoved() {}
    // The reference session's bid and ask of a symbol changed, quoted at `quoteTime` as shown.
    virtual void symbolPriceChanged(const orbiton::COSymbol & /*symbol*/, const QString & /*quoteTime*/) {}
    // A session's day high and low of a symbol changed.
    virtual void symbolHighLowChanged(const orbiton::COSymbol & /*symbol*/) {}
    // An open position of the account has a new current price and floating profit/loss.
    virtual void positionProfitChanged(qint32 /*account*/, const orbiton::COOpenPosition & /*position*/) {}

    // --- An account's session: its login, symbols, positions, pending orders and order answers
    // How a note on an account's market-order row reads.
    enum class NoteTone { Failure, Success, Plain };
    // The session's connection waits (connecting, waiting) or trades again (normal).
    virtual void waitingModeChanged(orbiton::WaitingModeEnum) {}
    // A session's data have all arrived: its login completes now.
    virtual void accountDataLoaded() {}
    // The account logged on can trade from the order panes (one row an account, however many
    // sessions trade it); it is traded no more once no session trades it.
    virtual void accountTradingStarted(qint32 /*account*/) {}
    virtual void accountTradingEnded(qint32 /*account*/) {}
    // The account's pending orders leave the terminal (a logout, a removal, a refused account).
    virtual void accountOrdersDropped(qint32 /*account*/) {}
    // An account left the accounts list.
    virtual void accountRemoved() {}
    // One symbol of a session's list; `known` when another session listed it first. The end of
    // the list comes after its last symbol.
    virtual void symbolLoaded(const orbiton::COSymbol &, bool /*known*/) {}
    virtual void symbolsLoaded() {}
    // The market watch lists the terminal's symbols anew, in this order.
    virtual void marketWatchRelisted(const std::vector<orbiton::COSymbol> &) {}
    // An account's open positions.
    virtual void positionOpened(const orbiton::COOpenPosition &, qint32 /*account*/) {}
    virtual void positionUpdated(const orbiton::COOpenPosition &, qint32 /*account*/) {}
    virtual void positionDeleted(const orbiton::COOpenPosition &, qint32 /*account*/) {}
    // Closed by the terminal's close request; liquidated by an accepted market order.
    virtual void positionClosed(qint32 /*ticket*/, qint32 /*account*/) {}
    virtual void positionLiquidated(qint32 /*ticket*/, qint32 /*account*/) {}
    // An account's pending orders: one new, one changed, one gone (by any road), all of them anew.
    virtual void pendingOrderAdded(const orbiton::COOrder &, qint32 /*account*/) {}
    virtual void pendingOrderChanged(const orbiton::COOrder &, qint32 /*account*/) {}
    virtual void pendingOrderGone(qint32 /*orderId*/) {}
    virtual void pendingOrdersLoaded(const QList<orbiton::COOrder> &, qint32 /*account*/) {}
    // A request the server holds pending: typeCode "OP" opens, "CP" closes the position `ticket`.
    virtual void pendingRequestAdded(qint32 /*orderId*/, qint32 /*account*/, const QString & /*typeCode*/,
                                     kestro::OperationTypeEnum, double /*lots*/, const orbiton::COSymbol &,
                                     double /*price*/, const QString & /*serverTime*/, qint32 /*ticket*/)
    {
    }
    // Answers to market orders: a note or a result on the account's row, the amount spent, the
    // order answered (the pane takes orders again).
    virtual void marketOrderNoted(qint32 /*account*/, const QString & /*note*/, NoteTone) {}
    virtual void marketOrderResult(qint32 /*account*/, const QString & /*result*/) {}
    virtual void marketOrderAccepted() {}
    virtual void marketOrderAmountCleared() {}
    virtual void marketOrderAnswered() {}
    // Answers to close requests: the ticket's request held pending by the order `orderId`, a
    // refused request (whose note the ticket shows; `listFree` frees the symbol list), and a
    // rejected order (a close request when it was one).
    virtual void closeRequestPending(qint32 /*orderId*/, qint32 /*ticket*/) {}
    virtual void closeRequestRefused(qint32 /*ticket*/, const QString & /*note*/, bool /*listFree*/) {}
    virtual void orderRejected(qint32 /*orderId*/) {}
    // A requote ended (its order accepted or rejected), with the outcome's text for the order's
    // pending row and the account's checked market-order rows.
    virtual void requoteEnded() {}
    virtual void requoteOutcome(qint32 /*orderId*/, qint32 /*account*/, const QString & /*text*/) {}
    // Market orders placed from the pane's checked rows: its symbol, a checked account's amount
    // text (none for an unchecked or missing row), none placed; an immediate answer marks the
    // account's result cell, whose row is checked or not (none without a row).
    virtual QString marketOrderSymbol() const { return {}; }
    virtual std::optional<QString> checkedMarketOrderAmount(qint32 /*account*/) const { return std::nullopt; }
    virtual void marketOrdersNonePlaced() {}
    virtual std::optional<bool> marketOrderRowChecked(qint32 /*account*/) const { return std::nullopt; }
    virtual void marketOrderCalled(qint32 /*account*/) {}
    // The all-accounts totals line reads anew (empty when the totals went).
    virtual void totalsLineChanged(const QString & /*text*/) {}
    // Symbols no listed account sees any more leave the market watch and the symbol boxes.
    virtual void symbolsWithdrawn() {}
    // The symbol's market-watch row as a position, 0 when the watch does not list it.
    virtual int marketWatchRow(qint32 /*symbolId*/) const { return 0; }
    // A note on the account's entry-order row.
    virtual void entryOrderNoted(qint32 /*account*/, const QString & /*note*/) {}
    // The trading views emptied: the pending, open and net position lists, the close grid and
    // the entry-order pane's accounts; the order-entry forms emptied: the market watch, the
    // symbol boxes and the entry fields.
    virtual void tradingViewsEmptied() {}
    virtual void orderEntryFormsEmptied() {}
    // The accounts window loaded: the order panes' distributions start at their first choice.
    virtual void accountsWindowLoaded() {}
    // The symbol boxes list the main account's symbols (by name) after the entry box was emptied.
    virtual void mainSymbolsListed(const QStringList & /*names*/) {}
    // The operator asked for the close-positions pane.
    virtual void closePositionsAsked() {}

    // --- the order panes' own routines and rows, as the accounts window asks for them
    // The account rows of the market-order pane or the entry-order pane, by the pane's code,
    // read in place (column 0: the account); none for another code.
    static constexpr qint16 MarketOrderPaneCode = 1;
    static constexpr qint16 EntryOrderPaneCode = 2;
    virtual const ReportModel *orderPaneAccounts(qint16 /*paneCode*/) const { return nullptr; }
    // The entry-order pane's live check of its fields; the market-order pane's of its buttons.
    virtual void checkEntryOrderFields() {}
    virtual void checkMarketOrderFields() {}
    // The immediate answer to an entry-order pane's request for the account of its row `rowKey`.
    virtual void showEntryOrderResult(orbiton::CallingResultsEnum, const QString & /*rowKey*/, qint32 /*account*/) {}
    // Spreads the amount over the market-order pane's checked accounts.
    virtual void distributeMarketAmount(double /*amount*/, qint16 /*type*/,
                                        const std::optional<orbiton::COSymbol> & /*symbol*/)
    {
    }
    // The entry-order pane's price condition reads this price.
    virtual void setEntryPriceCondition(double /*price*/) {}

protected:
    TradingNews() = default;
    ~TradingNews() = default;
};

} // namespace marvane
