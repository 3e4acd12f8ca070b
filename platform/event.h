#pragma once
// A small synchronous event: a list of slots called in order when the event is raised.
// Safe when a slot connects or disconnects slots, or destroys the raiser, while it runs.
// Exceptions thrown by a slot travel back to the code that raised the event.

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <typename... Args>
class Event
{
    struct Entry
    {
        std::function<void(Args...)> fn;
        bool connected = true;
    };
    struct State
    {
        std::vector<std::shared_ptr<Entry>> entries;
        bool alive = true;
    };

public:
    using Slot = std::function<void(Args...)>;

    // Handle for one connection; disconnecting twice, or after the event is gone, is harmless.
    class Connection
    {
    public:
        Connection() = default;
        void disconnect()
        {
            if (auto e = m_entry.lock())
                e->connected = false;
            if (auto s = m_state.lock())
                std::erase_if(s->entries, [](const auto &x) { return !x->connected; });
        }
        bool connected() const
        {
            auto e = m_entry.lock();
            return e && e->connected;
        }

    private:
        friend class Event;
        Connection(std::weak_ptr<State> s, std::weak_ptr<Entry> e) : m_state(std::move(s)), m_entry(std::move(e)) {}
        std::weak_ptr<State> m_state;
        std::weak_ptr<Entry> m_entry;
    };

    // Disconnects on destruction: for listeners that may die before the raiser.
    class ScopedConnection
    {
    public:
        ScopedConnection() = default;
        ScopedConnection(Connection c) : m_c(std::move(c)) {}
        ScopedConnection(ScopedConnection &&) noexcept = default;
        ScopedConnection &operator=(ScopedConnection &&other) noexcept
        {
            if (this != &other) {
                m_c.disconnect();
                m_c = std::move(other.m_c);
                other.m_c = Connection();
            }
            return *this;
        }
        ScopedConnection(const ScopedConnection &) = delete;
        ScopedConnection &operator=(const ScopedConnection &) = delete;
        ~ScopedConnection() { m_c.disconnect(); }
        void disconnect() { m_c.disconnect(); }

    private:
        Connection m_c;
    };

    Event() : m_state(std::make_shared<State>()) {}
    ~Event() { m_state->alive = false; }
    Event(const Event &) = delete;
    Event &operator=(const Event &) = delete;

    Connection connect(Slot fn)
    {
        auto entry = std::make_shared<Entry>(Entry{std::move(fn), true});
        m_state->entries.push_back(entry);
        return Connection(m_state, entry);
    }

    void disconnectAll()
    {
        for (auto &e : m_state->entries)
            e->connected = false;
        m_state->entries.clear();
    }

    bool hasSlots() const { return !m_state->entries.empty(); }

    // Slots connected during the call are not called by it; slots disconnected during it are skipped.
    void raise(Args... args) const
    {
        const std::shared_ptr<State> state = m_state; // keeps the list alive if the raiser dies
        // Most events have a few slots: their snapshot stays on the stack, so raising an event
        // per item of a long list does not allocate per item.
        constexpr size_t kOnStack = 4;
        const size_t count = state->entries.size();
        if (count <= kOnStack) {
            std::array<std::shared_ptr<Entry>, kOnStack> snapshot;
            std::copy(state->entries.begin(), state->entries.end(), snapshot.begin());
            callEach(*state, snapshot.data(), count, args...);
        } else {
            const auto snapshot = state->entries;
            callEach(*state, snapshot.data(), count, args...);
        }
    }

    void operator()(Args... args) const { raise(args...); }

private:
    static void callEach(const State &state, const std::shared_ptr<Entry> *entries, size_t count, Args &...args)
    {
        for (size_t i = 0; i < count; ++i) {
            if (!state.alive)
                return;
            if (entries[i]->connected)
                entries[i]->fn(args...);
        }
    }

    std::shared_ptr<State> m_state;
};

} // namespace platform
