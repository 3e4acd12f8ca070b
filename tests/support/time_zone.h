#pragma once
// Puts the process in a named time zone for the life of the object, so date tests can meet
// daylight-saving days whatever zone the machine runs in.

#include <QByteArray>

namespace testsupport {

class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char *zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

    // The zone's offset differs between January and July: false when the zone database lacks
    // the zone, so that a test cannot pass silently in UTC.
    bool shifts() const;

private:
    bool m_hadZone;
    QByteArray m_previous;
};

} // namespace testsupport
