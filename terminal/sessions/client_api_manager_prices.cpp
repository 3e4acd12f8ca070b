// The session's handlers of its symbols and prices: the terminal's symbol list, the market
// watch and the symbol boxes of the order panes.

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_order.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_lookups.h"
#include "terminal/sessions/server_times.h"
#include "terminal/shell/row_keys.h"

namespace marvane {

namespace {

enum WatchColumn { BidColumn = 1, AskColumn = 2, HighColumn = 3, LowColumn = 4, TimeColumn = 5 };

void writeWatchRow(Terminal &terminal, ReportModel &rows, const orbiton::COSymbol &symbol)
{
    const int row = rows.add(rowkeys::marketWatch(symbol.ID()), symbol.Name());
    if (row == 0)
        return;
    const NumberShape price = NumberShape::price(symbol.PipLoc());
    rows.setNumber(row, BidColumn, symbol.Bid(), price);
    rows.setNumber(row, AskColumn, symbol.Ask(), price);
    rows.setNumber(row, HighColumn, symbol.High(), price);
    rows.setNumber(row, LowColumn, symbol.Low(), price);
    rows.setText(row, TimeColumn, FormatServerTime(terminal, symbol.LastQuteTime()));
}

} // namespace

void CClientAPIManager::SymbolsLoaded()
{
    auto &all = m_terminal.state().TerminalSymbols;
    if (!all)
        all.emplace();
    ReportModel &watch = m_terminal.frmMW().lvmw;
    QComboBox &orderBox = m_terminal.frmorder().cbsymbols;
    QComboBox &entryBox = m_terminal.frmlimitorder().cblimitordersymbols;
    QComboBox &closeBox = m_terminal.frmClosePos().CloseSymbols;
    for (qint32 i = 0; i <= m_api->SymbolsCount(); ++i) {
        const auto symbol = m_api->SymbolByIndex(i);
        if (!symbol)
            continue;
        const QString key = QString::number(symbol->ID());
        const bool known = all->Contains(key);
        if (known)
            all->Remove(key);
        all->Add(key, *symbol, this);
        if (IsInMarketWatch(m_terminal, symbol->ID())) {
            if (known) {
                // Rebuilt with this session's values, at the end.
                watch.remove(rowkeys::marketWatch(symbol->ID()));
                writeWatchRow(m_terminal, watch, *symbol);
            }
            continue;
        }
        writeWatchRow(m_terminal, watch, *symbol);
        orderBox.addItem(symbol->Name());
        if (!known)
            closeBox.addItem(symbol->Name());
        entryBox.addItem(symbol->Name());
    }
    // Both boxes show their first item, as if it had been chosen.
    if (orderBox.count() > 0) {
        orderBox.setCurrentIndex(0);
        emit orderBox.activated(0);
    }
    if (entryBox.count() > 0) {
        entryBox.setCurrentIndex(0);
        m_terminal.frmlimitorder().SymbolShownByLoad();
    }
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
    ReportModel &watch = m_terminal.frmMW().lvmw;
    watch.clear();
    const auto &all = m_terminal.state().TerminalSymbols;
    if (!all)
        return;
    for (const orbiton::COSymbol &symbol : all->Items())
        writeWatchRow(m_terminal, watch, symbol);
}

} // namespace marvane
