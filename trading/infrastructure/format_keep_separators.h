#pragma once
// Date formatting in which a "/" or ":" of the format stands in the result as that very
// character, whatever separators the formatting would put there.

#include <QString>
#include <QVariant>

namespace kestro {

// Formats a date, a date and time, a time, or a day number (days since 30 December 1899) with
// the classic format tokens (Sunday first day of the week, the week of 1 January first week of
// the year). A number with a number format ("0.00", "#,##0.00", "0%") is formatted as a number.
// A TypeMismatch fault for any other kind of value.
QString FormatKeepSeparators(const QVariant &value, const QString &format);

} // namespace kestro
