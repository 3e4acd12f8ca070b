#pragma once
// Look-ups over the terminal-wide fields, the accounts list, the market watch and the session
// collection that the windows and sessions share.

#include "client_api/facade/o_symbol.h"
#include "terminal/shell/amount_distribution.h"

#include <QString>

#include <memory>
#include <optional>

namespace marvane {

class CClientAPIManager;
class Terminal;

// The symbol of TerminalSymbols with that key (the symbol id as decimal text); none when the
// key is missing or there is no collection.
std::optional<orbiton::COSymbol> GetSymbolByKey(Terminal &terminal, const QString &key);
// The first symbol of TerminalSymbols, in order, with exactly that name; none as above.
std::optional<orbiton::COSymbol> GetSymbolByName(Terminal &terminal, const QString &name);

// The market-watch row of the symbol ("S" & id) as a position, 0 when there is none.
int GetMarketWatchItem(Terminal &terminal, const orbiton::COSymbol &symbol);
bool IsInMarketWatch(Terminal &terminal, qint32 symbolId);

// The key of the last accounts-list row whose Account cell, read as a whole number, is the
// account; "" when none is.
QString GetClientItemKey(Terminal &terminal, qint32 account);

// The account's equity and free margin from a session that trades it, else from the session of
// its last accounts-list row; 0 when there is none.
AccountFigures distributionFigures(Terminal &terminal, qint32 account);

// The first session, in key order, whose API object is logged on with its login completed (the
// reference session's choice: a session whose load stalled would hold the market watch at its
// last prices); none when none is.
std::shared_ptr<CClientAPIManager> GetFirstLoggedOnSession(Terminal &terminal);
// The key number of the first session, in key order, of that account, as decimal text; "" when
// none is.
QString GetSessionKey(Terminal &terminal, qint32 account);

} // namespace marvane
