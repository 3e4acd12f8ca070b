#pragma once
// A Runtime for tests: a ManualClock, FakeTimers on it, FakeConnections the test can reach, and a
// notifier that records every message instead of showing it.

#include "platform/runtime.h"
#include "tests/support/fake_connection.h"
#include "tests/support/fake_timer.h"
#include "tests/support/manual_clock.h"

#include <QString>
#include <memory>
#include <vector>

namespace testsupport {

// One call of the runtime's notifier.
struct Notice
{
    QString text;
    QString title;
    bool operator==(const Notice &) const = default;
};

class FakeRuntime
{
public:
    FakeRuntime();

    ManualClock &clock() { return *m_clock; }
    // The runtime to hand to the object under test; keep this FakeRuntime alive as long.
    platform::Runtime runtime();

    // Connections created so far, oldest first (a destroyed one reads as null).
    FakeConnection *connection(size_t index = 0) const;
    FakeConnection *lastConnection() const;
    size_t connectionCount() const { return m_registry->size(); }
    // Applied to every connection the runtime creates from now on.
    void setAutoConnect(bool on) { m_autoConnect = on; }

    // Every call of notify() on a runtime handed out by this object, oldest first.
    const std::vector<Notice> &notices() const { return *m_notices; }
    void clearNotices() { m_notices->clear(); }

private:
    std::shared_ptr<ManualClock> m_clock;
    std::shared_ptr<std::vector<FakeConnection *>> m_registry;
    std::shared_ptr<std::vector<Notice>> m_notices;
    bool m_autoConnect = false;
};

} // namespace testsupport
