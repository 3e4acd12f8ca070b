#pragma once
// What the sessions tell the panes: one function for each thing that happened to an account,
// its positions, its orders or the prices. Each pane keeps its own rows and updates them from
// here, so a session never writes a pane's cells nor includes a pane. The terminal's
// implementation forwards each function to the panes it concerns.
//
// Every function ignores what it tells unless the implementation overrides it.

namespace marvane {

class TradingNews
{
public:
    TradingNews(const TradingNews &) = delete;
    TradingNews &operator=(const TradingNews &) = delete;

protected:
    TradingNews() = default;
    ~TradingNews() = default;
};

} // namespace marvane
