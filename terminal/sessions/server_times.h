#pragma once
// Server times as the terminal shows them: the server's day-first text ("dd/mm/yyyy hh:nn:ss")
// moved by the terminal's offset to the server (TerminalGMTOffset - TerminalServerGMTOffset
// hours) and written year first.

#include <QString>

namespace marvane {

class Terminal;

// "yyyy-mm-dd hh:nn:ss"; the empty text when the server time does not read as a date.
QString FormatServerDateTime(Terminal &terminal, const QString &serverTime);
// "hh:nn"; the empty text when the server time does not read as a date.
QString FormatServerTime(Terminal &terminal, const QString &serverTime);

} // namespace marvane
