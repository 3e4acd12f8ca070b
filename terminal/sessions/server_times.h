#pragma once
// Server times as the terminal shows them (terminal/shell/server_time_text.h), on the
// terminal's clock: its own offset and the server's.

#include "terminal/shell/server_time_text.h"

namespace marvane {

class Terminal;

ServerClock serverClock(Terminal &terminal);

// "yyyy-mm-dd hh:nn:ss"; the empty text when the server time does not read as a date.
QString FormatServerDateTime(Terminal &terminal, const QString &serverTime);
// "hh:nn"; the empty text when the server time does not read as a date.
QString FormatServerTime(Terminal &terminal, const QString &serverTime);

} // namespace marvane
