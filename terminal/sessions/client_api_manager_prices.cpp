// The session's handlers of its symbols and prices: the terminal's symbol list, the market
// watch and the symbol boxes of the order panes.

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_lookups.h"
#include "terminal/sessions/server_times.h"
#include "terminal/shell/row_keys.h"

namespace marvane {

namespace {

enum WatchColumn { BidColumn = 1, AskColumn = 2, HighColumn = 3, LowColumn = 4, TimeColumn = 5 };

const QColor Rose(0, 160, 0);
const QColor Fell(255, 0, 0);

// The price cell turns green when the price rose and red when it fell; equal keeps its colour.
void writeMovingPrice(ReportModel &rows, int row, int column, const orbiton::COSymbol &symbol, double price)
{
    const double old = rows.number(row, column).value_or(0);
    if (old < price)
        rows.setTextColor(row, column, Rose);
    else if (old > price)
        rows.setTextColor(row, column, Fell);
    rows.setNumber(row, column, price, NumberShape::price(symbol.PipLoc()));
}

} // namespace

void CClientAPIManager::SymbolsLoaded()
{
    auto &all = m_terminal.state().TerminalSymbols;
    if (!all)
        all.emplace();
    TradingNews &news = m_terminal.news();
    for (qint32 i = 0; i <= m_api->SymbolsCount(); ++i) {
        const auto symbol = m_api->SymbolByIndex(i);
        if (!symbol)
            continue;
        const QString key = QString::number(symbol->ID());
        const bool known = all->Contains(key);
        if (known)
            all->Remove(key);
        all->Add(key, *symbol, this);
        news.symbolLoaded(*symbol, known);
    }
    news.symbolsLoaded();
}

void CClientAPIManager::SymbolPricesChanged(const COSymbol &Symbol)
{
    // Marked stale at once, whatever the symbol (the conditions also depend on the listed
    // accounts); the pane recomputes its labels first thing at the batch's end.
    m_terminal.frmlimitorder().limitorderpricechange();
    TerminalState &state = m_terminal.state();
    if (state.ReferenceSession.expired())
        state.ReferenceSession = GetFirstLoggedOnSession(m_terminal);
    if (!m_terminal.frmMain().hasConnectedRowWithoutNote())
        return;
    const auto reference = state.ReferenceSession.lock();
    if (!reference || reference->m_lAccount != m_lAccount)
        return;
    ReportModel &watch = m_terminal.frmMW().lvmw;
    const int row = GetMarketWatchItem(m_terminal, Symbol);
    if (row == 0)
        return;
    writeMovingPrice(watch, row, BidColumn, Symbol, Symbol.Bid());
    writeMovingPrice(watch, row, AskColumn, Symbol, Symbol.Ask());
    watch.setText(row, TimeColumn, FormatServerTime(m_terminal, Symbol.LastQuteTime()));
    frmClosePos &closePane = m_terminal.frmClosePos();
    if (closePane.CloseSymbols.currentText() == Symbol.Name())
        closePane.RefreshPrice(Symbol.Ask(), Symbol.Bid());
}

void CClientAPIManager::SymbolHighLowChanged(const COSymbol &Symbol)
{
    const int row = GetMarketWatchItem(m_terminal, Symbol);
    if (row == 0)
        return;
    ReportModel &watch = m_terminal.frmMW().lvmw;
    const NumberShape price = NumberShape::price(Symbol.PipLoc());
    watch.setNumber(row, HighColumn, Symbol.High(), price);
    watch.setNumber(row, LowColumn, Symbol.Low(), price);
}

void CClientAPIManager::RemoveData(const QString &key)
{
    if (auto &all = m_terminal.state().TerminalSymbols)
        all->Remove(key);
}

void CClientAPIManager::ReleaseSymbols()
{
    auto &all = m_terminal.state().TerminalSymbols;
    if (!all)
        return;
    const auto &sessions = m_terminal.frmMain().Clients().Children();
    for (const QString &key : all->KeysOf(this)) {
        const qint32 id = key.toInt();
        bool taken = false;
        for (const auto &other : sessions) {
            if (!other || other.get() == this || !other->ClientAPIF().LogedOn())
                continue;
            if (const auto view = other->ClientAPIF().SymbolByID(id)) {
                taken = all->Replace(key, *view, other.get());
                break;
            }
        }
        if (!taken)
            all->Remove(key);
    }
}

void CClientAPIManager::LoadMWPprices()
{
    const auto &all = m_terminal.state().TerminalSymbols;
    m_terminal.news().marketWatchRelisted(all ? all->Items() : std::vector<orbiton::COSymbol>());
}

} // namespace marvane
