/*
 * Sets TZ for the object's lifetime and, on destruction, puts back the old value or unsets it,
 * calling tzset each time so the C library rereads the zone; shifts compares mid-January and
 * mid-July noon offsets.
 */
#include "tests/support/time_zone.h"

#include <QDateTime>

#include <ctime>

namespace testsupport {

ScopedTimeZone::ScopedTimeZone(const char *zone)
    : m_hadZone(qEnvironmentVariableIsSet("TZ")), m_previous(qgetenv("TZ"))
{
    qputenv("TZ", zone);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_hadZone)
        qputenv("TZ", m_previous);
    else
        qunsetenv("TZ");
    tzset();
}

bool ScopedTimeZone::shifts() const
{
    const QDateTime january(QDate(2024, 1, 15), QTime(12, 0));
    const QDateTime july(QDate(2024, 7, 15), QTime(12, 0));
    return january.offsetFromUtc() != july.offsetFromUtc();
}

} // namespace testsupport
