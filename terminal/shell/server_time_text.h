#pragma once
// Server times as the terminal shows them: the server's day-first text ("dd/mm/yyyy hh:nn:ss")
// moved by the terminal's offset to the server (terminalOffset - serverOffset hours) and
// written year first.

#include <QString>

namespace kestro {
class CStringValues;
}

namespace marvane {

// The offsets of the terminal's clock and of the server's, in hours from GMT.
struct ServerClock
{
    const kestro::CStringValues &strings;
    double terminalOffset = 0;
    double serverOffset = 0;
};

// "yyyy-mm-dd hh:nn:ss"; the empty text when the server time does not read as a date.
QString FormatServerDateTime(const ServerClock &clock, const QString &serverTime);
// "hh:nn"; the empty text when the server time does not read as a date.
QString FormatServerTime(const ServerClock &clock, const QString &serverTime);

} // namespace marvane
