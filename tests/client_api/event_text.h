#pragma once
// The text of one event argument in the test logs: texts as they are, flags True/False, reals in
// their number text, whole numbers and enums in decimal, rows as "[cell,cell;cell,cell]".

#include "platform/numbers.h"
#include "session_client/client_server.h"

#include <QStringList>

#include <type_traits>

namespace apitest {

inline QString argText(const QString &v) { return v; }
inline QString argText(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
inline QString argText(double v) { return platform::numberText(v); }
inline QString argText(const qdc::ResultRows &rows)
{
    QStringList lines;
    for (const QStringList &row : rows)
        lines << row.join(QLatin1Char(','));
    return QLatin1Char('[') + lines.join(QLatin1Char(';')) + QLatin1Char(']');
}
template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
QString argText(T v)
{
    return QString::number(qint64(v));
}

} // namespace apitest
