#pragma once
// Reading a date or time typed as text, in the process's fixed settings (day before month).
// Accepted shapes, blanks around them allowed, month names in English (three letters or more):
//   d/m/y, d-m-y, d.m.y, y/m/d with a four-digit year first, d mmm y, mmm d y (a comma allowed),
//   each optionally followed by a time h:m or h:m:s with an optional AM/PM, or that time alone
//   (its date is then the day number 0, 30 December 1899). A year of one or two digits is
//   widened by the two-digit-year window. The date must exist: nothing rolls over.

#include <QDateTime>
#include <QStringView>

#include <optional>

namespace platform {

std::optional<QDateTime> readDateText(QStringView text);

} // namespace platform
