/*
 * Passes an account's dropped positions on to the terminal's news, unless the caller asks to skip.
 */
#include "terminal/sessions/remove_account_positions.h"

#include "terminal/app/terminal.h"
#include "terminal/shell/trading_news.h"

namespace marvane {

void RemoveAccountPositions(Terminal &terminal, bool skip, qint32 account)
{
    if (!skip)
        terminal.news().accountPositionsDropped(account);
}

} // namespace marvane
