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

private:
    [[maybe_unused]] Terminal &m_terminal;
};

} // namespace marvane
