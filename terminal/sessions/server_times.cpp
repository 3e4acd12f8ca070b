#include "terminal/sessions/server_times.h"

#include "platform/date_format.h"
#include "platform/fault.h"
#include "terminal/app/terminal.h"
#include "trading/infrastructure/string_values.h"

namespace marvane {

namespace {

QString formatServerTime(Terminal &terminal, const QString &serverTime, QStringView format)
{
    const kestro::CStringValues &strings = terminal.StringValues();
    const TerminalState &state = terminal.state();
    QString text = serverTime;
    try {
        const QDateTime read =
            strings.ToDateTime(text, QStringLiteral("/"), QStringLiteral(":"), kestro::DDspMMspYYYY_HHspNNspSS);
        if (!read.isValid())
            return {};
        const QDateTime local = strings.ConvertGMTVal(read, state.TerminalGMTOffset, state.TerminalServerGMTOffset,
                                                      kestro::ServerToClient);
        return platform::formatDateTime(local, format);
    } catch (const platform::Fault &) {
        // A server time that does not read as a date shows as nothing; it never stops the
        // handler that shows it.
        return {};
    }
}

} // namespace

QString FormatServerDateTime(Terminal &terminal, const QString &serverTime)
{
    return formatServerTime(terminal, serverTime, u"yyyy-mm-dd hh:nn:ss");
}

QString FormatServerTime(Terminal &terminal, const QString &serverTime)
{
    return formatServerTime(terminal, serverTime, u"hh:nn");
}

} // namespace marvane
