#pragma once
// Reading times of day and dates from text in the process's fixed settings: day/month/year
// with "/", hours:minutes[:seconds] with ":", an optional AM/PM.

#include <QDateTime>
#include <QStringView>
#include <QTime>

#include <optional>

namespace kestro {

// "9:30", "09:30:00", "9:30 PM", "9 PM". No time gives nothing.
std::optional<QTime> readTimeOfDay(QStringView text);
// "dd/mm/yyyy", "dd/mm/yyyy hh:nn[:ss]" or a time alone (on 30/12/1899, the zero day).
// Two-digit years are widened. No date gives nothing.
std::optional<QDateTime> readDateTime(QStringView text);

} // namespace kestro
