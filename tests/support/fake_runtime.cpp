/*
 * Builds runtimes that share one ManualClock for their timers, one Notice list for their notifier
 * and one registry of the FakeConnections they create, in creation order. Each connection clears
 * its own registry slot when it is destroyed, so connection() then returns null instead of a
 * dangling pointer.
 */
#include "tests/support/fake_runtime.h"

namespace testsupport {

namespace {

// Clears its slot in the registry when the object under test destroys its connection.
class TrackedConnection
{
public:
    static std::unique_ptr<platform::ISocketConnection>
    make(const std::shared_ptr<std::vector<FakeConnection *>> &registry, bool autoConnect)
    {
        struct Tracked final : FakeConnection
        {
            // Weak, so a connection that outlives the FakeRuntime leaves the freed registry alone.
            std::weak_ptr<std::vector<FakeConnection *>> registry;
            size_t index = 0;
            ~Tracked() override
            {
                if (auto r = registry.lock())
                    (*r)[index] = nullptr;
            }
        };
        auto c = std::make_unique<Tracked>();
        c->registry = registry;
        // The size before push_back is this connection's slot: the third connection created gets
        // index 2.
        c->index = registry->size();
        c->setAutoConnect(autoConnect);
        registry->push_back(c.get());
        return c;
    }
};

} // namespace

FakeRuntime::FakeRuntime()
    : m_clock(std::make_shared<ManualClock>()), m_registry(std::make_shared<std::vector<FakeConnection *>>()),
      m_notices(std::make_shared<std::vector<Notice>>())
{
}

platform::Runtime FakeRuntime::runtime()
{
    return platform::Runtime{
        m_clock,
        [clock = m_clock] { return std::make_unique<FakeTimer>(*clock); },
        [this] { return TrackedConnection::make(m_registry, m_autoConnect); },
        [notices = m_notices](const QString &text, const QString &title) { notices->push_back({text, title}); },
    };
}

FakeConnection *FakeRuntime::connection(size_t index) const
{
    return index < m_registry->size() ? (*m_registry)[index] : nullptr;
}

FakeConnection *FakeRuntime::lastConnection() const
{
    return m_registry->empty() ? nullptr : m_registry->back();
}

} // namespace testsupport
