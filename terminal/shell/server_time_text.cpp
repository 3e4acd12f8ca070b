#include "terminal/shell/server_time_text.h"

#include "platform/date_format.h"
#include "platform/fault.h"
#include "trading/infrastructure/string_values.h"

namespace marvane {

namespace {

QString formatServerTime(const ServerClock &clock, const QString &serverTime, QStringView format)
{
    QString text = serverTime;
    try {
        const QDateTime read = clock.strings.ToDateTime(text, QStringLiteral("/"), QStringLiteral(":"),
                                                        kestro::DDspMMspYYYY_HHspNNspSS);
        if (!read.isValid())
            return {};
        const QDateTime local =
            clock.strings.ConvertGMTVal(read, clock.terminalOffset, clock.serverOffset, kestro::ServerToClient);
        return platform::formatDateTime(local, format);
    } catch (const platform::Fault &) {
        // A server time that does not read as a date shows as nothing; it never stops the
        // handler that shows it.
        return {};
    }
}

} // namespace

QString FormatServerDateTime(const ServerClock &clock, const QString &serverTime)
{
    return formatServerTime(clock, serverTime, u"yyyy-mm-dd hh:nn:ss");
}

QString FormatServerTime(const ServerClock &clock, const QString &serverTime)
{
    return formatServerTime(clock, serverTime, u"hh:nn");
}

} // namespace marvane
