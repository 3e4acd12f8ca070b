/*
 * Answers the look-ups that windows and sessions share by reading the terminal's state. Symbols
 * come from the TerminalSymbols collection, market-watch rows from the news object, account rows
 * from the main window's accounts list, and sessions from its client collection. Each function
 * only reads, and returns an absent, zero or empty value when nothing matches.
 */
#include "terminal/sessions/general_lookups.h"

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/shell/accounts_list_columns.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/whole_numbers.h"

namespace marvane {

namespace {

using accountslist::AccountColumn;

} // namespace

std::optional<orbiton::COSymbol> GetSymbolByKey(Terminal &terminal, const QString &key)
{
    const auto &symbols = terminal.state().TerminalSymbols;
    if (!symbols)
        return std::nullopt;
    return symbols->Item(key);
}

std::optional<orbiton::COSymbol> GetSymbolByName(Terminal &terminal, const QString &name)
{
    const auto &symbols = terminal.state().TerminalSymbols;
    if (!symbols)
        return std::nullopt;
    // A linear scan: the first match in Items order wins, so of two symbols that share a name the
    // earlier one is returned.
    for (const orbiton::COSymbol &symbol : symbols->Items()) {
        if (symbol.Name() == name)
            return symbol;
    }
    return std::nullopt;
}

int GetMarketWatchItem(Terminal &terminal, const orbiton::COSymbol &symbol)
{
    return terminal.news().marketWatchRow(symbol.ID());
}

bool IsInMarketWatch(Terminal &terminal, qint32 symbolId)
{
    // marketWatchRow gives 0 for a symbol without a row, so any other value means the symbol is
    // listed.
    return terminal.news().marketWatchRow(symbolId) != 0;
}

QString GetClientItemKey(Terminal &terminal, qint32 account)
{
    const ReportModel &rows = terminal.frmMain().lvwClients;
    // Rows run from 1 to count and are scanned from the last one, so when several rows hold the
    // account, the last row's key wins; an empty list returns "" at once.
    for (int row = rows.count(); row >= 1; --row) {
        if (leadingInt32(rows.text(row, AccountColumn)) == account)
            return rows.key(row);
    }
    return {};
}

AccountFigures distributionFigures(Terminal &terminal, qint32 account)
{
    // Summary fills all of these, but only equity and free margin reach the caller; the rest are
    // dropped.
    double balance = 0, fltPL = 0, credit = 0, marginReq = 0, marginLevel = 0;
    AccountFigures figures;
    // A session that trades the account answers; else the one of the account's last row.
    CClientAPIManagers &sessions = terminal.frmMain().Clients();
    CClientAPIManager *session = sessions.TradingSession(account);
    // Item hands out shared ownership while TradingSession gives a plain pointer; holding `listed`
    // keeps that session alive until Summary has run.
    std::shared_ptr<CClientAPIManager> listed;
    if (!session) {
        listed = sessions.Item(GetClientItemKey(terminal, account));
        session = listed.get();
    }
    // With no trading session and no listed one, figures keep their defaults.
    if (session)
        session->Summary(account, balance, fltPL, credit, figures.equity, marginReq, marginLevel, figures.freeMargin);
    return figures;
}

std::shared_ptr<CClientAPIManager> GetFirstLoggedOnSession(Terminal &terminal)
{
    for (const auto &session : terminal.frmMain().Clients().Children()) {
        // A null child is skipped; a session counts only when its API reports logged on and its
        // data load has finished.
        if (session && session->ClientAPIF().LogedOn() && session->dataLoaded())
            return session;
    }
    return nullptr;
}

QString GetSessionKey(Terminal &terminal, qint32 account)
{
    for (const auto &session : terminal.frmMain().Clients().Children()) {
        // The key is widened to 64 bits before it becomes decimal text.
        if (session && session->m_lAccount == account)
            return platform::numberText(qint64(session->key()));
    }
    return {};
}

} // namespace marvane
