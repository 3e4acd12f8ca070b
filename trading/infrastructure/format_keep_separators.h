#pragma once
// Date formatting in which a "/" or ":" of the format stands in the result as that very
// character, whatever separators the formatting would put there.

#include "platform/date_format.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>

namespace kestro {

// Formats a date, a date and time, a time, or a day number (days since 30 December 1899) with
// the classic format tokens (Sunday first day of the week, the week of 1 January first week of
// the year). A TypeMismatch fault for any other kind of value.
QString FormatKeepSeparators(const QVariant &value, const QString &format);

// A date and time as it is: the platform's formatting already writes "/" and ":" literally.
inline QString FormatKeepSeparators(const QDateTime &value, const QString &format)
{
    return platform::formatDateTime(value, format);
}

} // namespace kestro
