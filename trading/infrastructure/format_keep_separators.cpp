/*
 * Formats a value with a user format. A number given a number format stays a number. Anything else
 * becomes a date-time and is formatted with every '/' and ':' swapped out beforehand and put back
 * afterwards.
 */
#include "trading/infrastructure/format_keep_separators.h"

#include "platform/date_format.h"
#include "platform/dates.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/variants.h"

#include <QDateTime>

namespace kestro {

namespace {

QDateTime dateTimeOf(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return platform::wallClock(value.toDate());
    case QMetaType::QTime:
        // A bare time is placed on the date 1899-12-30 so that it can be formatted as a date-time.
        return platform::wallClock(QDate(1899, 12, 30), value.toTime());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // Only these four number types count as day numbers; other types, such as unsigned
        // integers or text, raise TypeMismatch below.
        return platform::fromDayNumber(value.toDouble());
    default:
        throw platform::Fault(platform::FaultKind::TypeMismatch,
                              QStringLiteral("A %1 cannot be formatted as a date").arg(value.typeName()));
    }
}

} // namespace

QString FormatKeepSeparators(const QVariant &value, const QString &format)
{
    // A number with a number format ("0.00") is formatted as a number, not as a day number.
    if (platform::holdsNumber(value) && platform::isNumberFormat(format))
        return platform::formatNumber(value.toDouble(), format);
    // Stand-ins that the formatting leaves alone, put back afterwards.
    QString masked = format;
    masked.replace(u'/', QStringLiteral("&&")).replace(u':', QStringLiteral("__"));
    QString text = platform::formatDateTime(dateTimeOf(value), masked);
    return text.replace(QStringLiteral("&&"), QStringLiteral("/")).replace(QStringLiteral("__"), QStringLiteral(":"));
}

} // namespace kestro
