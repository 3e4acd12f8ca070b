// The session's handlers of its symbols and prices: the terminal's symbol list, the market
// watch and the symbol boxes of the order panes.

#include "client_api/facade/price_refusal.h"
#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_lookups.h"
#include "terminal/sessions/server_times.h"
#include "terminal/shell/row_keys.h"

namespace marvane {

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
    TradingNews &news = m_terminal.news();
    news.pricesMoved();
    TerminalState &state = m_terminal.state();
    if (state.ReferenceSession.expired())
        state.ReferenceSession = GetFirstLoggedOnSession(m_terminal);
    if (!m_terminal.frmMain().hasConnectedRowWithoutNote())
        return;
    // The panes show the reference session's prices.
    const auto reference = state.ReferenceSession.lock();
    if (!reference || reference->m_lAccount != m_lAccount)
        return;
    news.symbolPriceChanged(Symbol, FormatServerTime(m_terminal, Symbol.LastQuteTime()));
}

void CClientAPIManager::PriceRefused(const QString &Symbol, const QString &Price, const QString &Reason)
{
    // One line per symbol and reason, whatever the value: a value refused at every tick would
    // otherwise add a line a tick.
    m_terminal.reportFault(orbiton::priceRefusalText(Symbol, Price, Reason), m_lAccount,
                           orbiton::priceRefusalText(Symbol, QString(), Reason));
}

void CClientAPIManager::SymbolHighLowChanged(const COSymbol &Symbol)
{
    m_terminal.news().symbolHighLowChanged(Symbol);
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
