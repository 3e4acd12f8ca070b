/*
 * Builds a ServerClock from the terminal's string values and both GMT offsets, then formats server
 * times with it.
 */
#include "terminal/sessions/server_times.h"

#include "terminal/app/terminal.h"

namespace marvane {

ServerClock serverClock(Terminal &terminal)
{
    const TerminalState &state = terminal.state();
    // The clock is built fresh on every call, so changed offsets apply at once.
    return ServerClock{terminal.StringValues(), state.TerminalGMTOffset, state.TerminalServerGMTOffset};
}

QString FormatServerDateTime(Terminal &terminal, const QString &serverTime)
{
    return FormatServerDateTime(serverClock(terminal), serverTime);
}

QString FormatServerTime(Terminal &terminal, const QString &serverTime)
{
    return FormatServerTime(serverClock(terminal), serverTime);
}

} // namespace marvane
