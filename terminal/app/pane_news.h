#pragma once
// The terminal's trading news: forwards what the sessions tell to the panes concerned,
// creating a pane on first use as the terminal does.

#include "terminal/shell/trading_news.h"

namespace marvane {

class Terminal;

class PaneNews final : public TradingNews
{
public:
    explicit PaneNews(Terminal &terminal)
        : m_terminal(terminal)
    {
    }

    // --- an account's rows as a whole: its book reloaded, its logout
    void OpenPositionsLoaded(qint32 account, const std::vector<orbiton::COOpenPosition> &book) override;
    void PositionsOfAccountGone(qint32 account) override;
    void OrdersOfAccountGone(qint32 account) override;

    // --- prices and figures
    void pricesMoved() override;
    void symbolPriceChanged(const orbiton::COSymbol &symbol, const QString &quoteTime) override;
    void symbolHighLowChanged(const orbiton::COSymbol &symbol) override;
    void positionProfitChanged(qint32 account, const orbiton::COOpenPosition &position) override;

private:
    Terminal &m_terminal;
};

} // namespace marvane
