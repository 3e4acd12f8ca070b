/*
 * Formats dates and times with fixed patterns through platform::formatDateTime, picks a default
 * for missing values and splits text; only FormatDateString uses the clock.
 */
#include "general/generals.h"

#include "platform/date_format.h"
#include "platform/variants.h"

namespace qdg {

// A null clock becomes a new system clock, so m_clock is never null afterwards and
// FormatDateString calls it unchecked.
CGenerals::CGenerals(std::shared_ptr<const platform::Clock> clock)
    : m_clock(clock ? std::move(clock) : std::make_shared<platform::SystemClock>())
{
}

QString CGenerals::MonthDayYear(const QDateTime &d) const
{
    return platform::formatDateTime(d, u"dd-mm-yy");
}

QString CGenerals::MonthDayYearTime(const QDateTime &d) const
{
    return MonthDayYear(d) + u' ' + HourMinuteSecond(d);
}

QString CGenerals::HourMinuteSecond(const QDateTime &d) const
{
    return platform::formatDateTime(d, u"hh:mm:ss");
}

QString CGenerals::YearMonthDateFileName(const QDateTime &d) const
{
    return platform::formatDateTime(d, u"dd-mm-yyyy");
}

QString CGenerals::YearMonthDateTimeFileName(const QDateTime &d) const
{
    return platform::formatDateTime(d, u"dd-mm-yyyy hh-mm-ss");
}

QString CGenerals::FormatDateString(const QDateTime &d) const
{
    // Only the years are compared, so any date of the clock's current year, past or future, takes
    // the time pattern.
    if (d.date().year() == m_clock->today().year())
        return platform::formatDateTime(d, u"mmm dd hh:mm");
    return platform::formatDateTime(d, u"mmm dd  yyyy");
}

QVariant CGenerals::NVL(const QVariant &Exp, const QVariant &NvlVal)
{
    return platform::nvl(Exp, NvlVal);
}

void CGenerals::Split(const QString &Strings, QStringList &vArray, const QString &Delimiter)
{
    // An empty delimiter is handled here rather than by QString::split; for example "a,,b" split
    // on "," gives "a", "", "b".
    vArray = Delimiter.isEmpty() ? QStringList{Strings} : Strings.split(Delimiter);
}

} // namespace qdg
