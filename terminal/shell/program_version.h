#pragma once
// The terminal program's own name and version numbers.

#include <QString>

namespace marvane {

inline constexpr int ProgramMajor = 10;
inline constexpr int ProgramMinor = 5;
inline constexpr int ProgramRevision = 3;

inline QString programName()
{
    return QStringLiteral("Marvane");
}

// "10.5.3"
inline QString programVersion()
{
    return QStringLiteral("%1.%2.%3").arg(ProgramMajor).arg(ProgramMinor).arg(ProgramRevision);
}

} // namespace marvane
