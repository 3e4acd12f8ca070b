/*
 * A TradingNews whose overrides each turn one piece of session news into calls on the panes the
 * Terminal holds. It keeps no state but the reference to the Terminal, so each call fetches the
 * panes anew through it. The overrides are grouped as in the implementation: an account's rows as
 * a whole, prices and figures, an account's session, and the calls the accounts window makes into
 * the order panes. The const overrides only read the panes' rows, and the others change them.
 */
#pragma once
// The terminal's trading news: forwards what the sessions tell to the panes concerned,
// creating a pane on first use as the terminal does.

#include "terminal/shell/trading_news.h"

namespace marvane {

class Terminal;

class PaneNews final : public TradingNews
{
public:
    // Holds the Terminal by reference, so the Terminal must outlive this object; no pane is
    // reached at construction.
    explicit PaneNews(Terminal &terminal)
        : m_terminal(terminal)
    {
    }

    // --- an account's rows as a whole: its book reloaded, its logout
    void accountBookLoaded(qint32 account, const std::vector<orbiton::COOpenPosition> &book) override;
    void accountPositionsDropped(qint32 account) override;

    // --- prices and figures
    void pricesMoved() override;
    void symbolPriceChanged(const orbiton::COSymbol &symbol, const QString &quoteTime) override;
    void symbolHighLowChanged(const orbiton::COSymbol &symbol) override;
    void positionProfitChanged(qint32 account, const orbiton::COOpenPosition &position) override;

    // --- An account's session: its login, symbols, positions, pending orders and order answers
    void waitingModeChanged(orbiton::WaitingModeEnum mode) override;
    void accountDataLoaded() override;
    void accountTradingStarted(qint32 account) override;
    void accountTradingEnded(qint32 account) override;
    void accountOrdersDropped(qint32 account) override;
    void accountRemoved() override;
    void symbolLoaded(const orbiton::COSymbol &symbol, bool known) override;
    void symbolsLoaded() override;
    void marketWatchRelisted(const std::vector<orbiton::COSymbol> &symbols) override;
    void positionOpened(const orbiton::COOpenPosition &pos, qint32 account) override;
    void positionUpdated(const orbiton::COOpenPosition &pos, qint32 account) override;
    void positionDeleted(const orbiton::COOpenPosition &pos, qint32 account) override;
    void positionClosed(qint32 ticket, qint32 account) override;
    void positionLiquidated(qint32 ticket, qint32 account) override;
    void pendingOrderAdded(const orbiton::COOrder &order, qint32 account) override;
    void pendingOrderChanged(const orbiton::COOrder &order, qint32 account) override;
    void pendingOrderGone(qint32 orderId) override;
    void pendingOrdersLoaded(const QList<orbiton::COOrder> &orders, qint32 account) override;
    void pendingRequestAdded(qint32 orderId, qint32 account, const QString &typeCode, kestro::OperationTypeEnum side,
                             double lots, const orbiton::COSymbol &symbol, double price, const QString &serverTime,
                             qint32 ticket) override;
    void marketOrderNoted(qint32 account, const QString &note, NoteTone tone) override;
    void marketOrderResult(qint32 account, const QString &result) override;
    void marketOrderAccepted() override;
    void marketOrderAmountCleared() override;
    void marketOrderAnswered() override;
    // Records the order ID with the ticket so that orderRejected can find the ticket later.
    void closeRequestPending(qint32 orderId, qint32 ticket) override;
    void closeRequestRefused(qint32 ticket, const QString &note, bool listFree) override;
    void orderRejected(qint32 orderId) override;
    void requoteEnded() override;
    // Removes the order's pending row, whatever the outcome.
    void requoteOutcome(qint32 orderId, qint32 account, const QString &text) override;
    QString marketOrderSymbol() const override;
    // An amount only for a checked row of the account; nullopt for an absent or unchecked one.
    std::optional<QString> checkedMarketOrderAmount(qint32 account) const override;
    void marketOrdersNonePlaced() override;
    // nullopt when the account has no row in the market-order pane, else whether that row is
    // checked.
    std::optional<bool> marketOrderRowChecked(qint32 account) const override;
    void marketOrderCalled(qint32 account) override;
    void totalsLineChanged(const QString &text) override;
    void symbolsWithdrawn() override;
    // 0 when the symbol is not in the market watch.
    int marketWatchRow(qint32 symbolId) const override;
    void entryOrderNoted(qint32 account, const QString &note) override;
    void tradingViewsEmptied() override;
    void orderEntryFormsEmptied() override;
    void accountsWindowLoaded() override;
    void mainSymbolsListed(const QStringList &names) override;
    void closePositionsAsked() override;

    // --- the order panes' own routines and rows, as the accounts window asks for them
    const ReportModel *orderPaneAccounts(qint16 paneCode) const override;
    void checkEntryOrderFields() override;
    void checkMarketOrderFields() override;
    void showEntryOrderResult(orbiton::CallingResultsEnum code, const QString &rowKey, qint32 account) override;
    void distributeMarketAmount(double amount, qint16 type, const std::optional<orbiton::COSymbol> &symbol) override;
    void setEntryPriceCondition(double price) override;

private:
    // The only state; every pane is reached through it.
    Terminal &m_terminal;
};

} // namespace marvane
