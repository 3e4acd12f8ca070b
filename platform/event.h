#pragma once
// A small synchronous event: a list of slots called in order when the event is raised.
// Safe when a slot connects or disconnects slots, or destroys the raiser, while it runs.
// Exceptions thrown by a slot travel back to the code that raised the event.
//
// The slots live in one array of the event's state, each function object held in place. A
// raise walks that array as it is, without copying a handle per slot or touching a reference
// count: while any raise runs the array neither grows nor shrinks, so the slot being called
// never moves. A slot connected meanwhile waits in a list of its own, and a slot disconnected
// meanwhile is only marked; both settle when the outermost raise ends. An event destroyed by
// one of its slots hands its state to that raise, which frees it on the way out. The count of
// connected slots lives in the event itself: asking for slots, or raising an event without
// any, reads no memory beyond the event.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <typename... Args>
class Event
{
public:
    using Slot = std::function<void(Args...)>;

private:
    struct Entry
    {
        Slot fn;
        std::uint64_t id = 0;
        bool connected = true;
    };
    struct State
    {
        std::vector<Entry> entries; // fixed while raises run
        int depth = 0;              // raises running
        bool alive = true;          // false once the event is destroyed
        bool marked = false;        // an entry was disconnected while raises ran
        int ownLive = 0;
        int *live = &ownLive; // connected slots, those still joining included: the event's own count
        std::uint64_t nextId = 1;
        std::vector<Entry> joining;  // connected while raises ran
        std::shared_ptr<State> self; // an event destroyed during a raise: freed when it ends

        Entry *find(std::uint64_t id)
        {
            for (auto *list : {&entries, &joining}) {
                for (Entry &e : *list) {
                    if (e.id == id)
                        return &e;
                }
            }
            return nullptr;
        }
        // The function objects of removed slots are destroyed last, after the lists are
        // consistent again: what they hold may disconnect other slots as it goes.
        void disconnect(std::uint64_t id)
        {
            const auto byId = [id](const Entry &e) { return e.id == id; };
            if (depth == 0) {
                const auto it = std::find_if(entries.begin(), entries.end(), byId);
                if (it == entries.end())
                    return;
                const Slot gone = std::move(it->fn);
                entries.erase(it);
                --*live;
                return;
            }
            // The joining ones are never being called: they can go at once.
            const auto joined = std::find_if(joining.begin(), joining.end(), byId);
            if (joined != joining.end()) {
                const Slot gone = std::move(joined->fn);
                joining.erase(joined);
                --*live;
                return;
            }
            for (Entry &e : entries) {
                if (e.id == id && e.connected) {
                    e.connected = false;
                    marked = true;
                    --*live;
                }
            }
        }
        // Applies what the raises left waiting; called when the last one ends.
        void settle()
        {
            std::vector<Slot> gone;
            if (marked) {
                marked = false;
                for (Entry &e : entries) {
                    if (!e.connected)
                        gone.push_back(std::move(e.fn));
                }
                std::erase_if(entries, [](const Entry &e) { return !e.connected; });
            }
            if (!joining.empty()) {
                std::vector<Entry> joined = std::move(joining);
                joining.clear();
                for (Entry &e : joined)
                    entries.push_back(std::move(e));
            }
        }
        // Ends every connection; the function objects go when the caller's copy does.
        std::vector<Entry> takeAll()
        {
            *live = 0;
            std::vector<Entry> gone = std::move(joining);
            joining.clear();
            if (depth == 0) {
                for (Entry &e : entries)
                    gone.push_back(std::move(e));
                entries.clear();
            } else {
                // A slot is running: the function objects stay where they are until the raise ends.
                for (Entry &e : entries)
                    e.connected = false;
                marked = true;
            }
            return gone;
        }
    };

    // One raise's hold on the state: the outermost one settles it, or frees it when the event
    // died meanwhile, also when a slot throws.
    class Walk
    {
    public:
        explicit Walk(State &state) : m_state(state) { ++m_state.depth; }
        ~Walk()
        {
            if (--m_state.depth != 0)
                return;
            if (!m_state.alive) {
                const std::shared_ptr<State> last = std::move(m_state.self);
                return; // the state goes with `last`
            }
            m_state.settle();
        }
        Walk(const Walk &) = delete;
        Walk &operator=(const Walk &) = delete;

    private:
        State &m_state;
    };

public:
    // Handle for one connection; disconnecting twice, or after the event is gone, is harmless.
    class Connection
    {
    public:
        Connection() = default;
        void disconnect()
        {
            if (auto s = m_state.lock())
                s->disconnect(m_id);
        }
        bool connected() const
        {
            const auto s = m_state.lock();
            if (!s || !s->alive)
                return false;
            const Entry *e = s->find(m_id);
            return e && e->connected;
        }

    private:
        friend class Event;
        Connection(std::weak_ptr<State> s, std::uint64_t id) : m_state(std::move(s)), m_id(id) {}
        std::weak_ptr<State> m_state;
        std::uint64_t m_id = 0;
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

    Event() : m_state(std::make_shared<State>()) { m_state->live = &m_live; }
    ~Event()
    {
        State &s = *m_state;
        s.alive = false;
        s.live = &s.ownLive;
        const std::vector<Entry> gone = s.takeAll();
        if (s.depth != 0)
            s.self = std::move(m_state);
    }
    Event(const Event &) = delete;
    Event &operator=(const Event &) = delete;

    Connection connect(Slot fn)
    {
        State &s = *m_state;
        const std::uint64_t id = s.nextId++;
        (s.depth == 0 ? s.entries : s.joining).push_back(Entry{std::move(fn), id, true});
        ++m_live;
        return Connection(m_state, id);
    }

    void disconnectAll() { const std::vector<Entry> gone = m_state->takeAll(); }

    bool hasSlots() const { return m_live > 0; }

    // Slots connected during the call are not called by it (nor by a raise nested in it);
    // slots disconnected during it are skipped.
    void raise(Args... args) const
    {
        // An event nobody listens to is answered from its own count, without reaching its state.
        if (m_live == 0)
            return;
        State &s = *m_state;
        const Walk walk(s);
        const std::size_t count = s.entries.size();
        for (std::size_t i = 0; i < count && s.alive; ++i) {
            Entry &e = s.entries[i];
            if (e.connected)
                e.fn(args...);
        }
    }

    void operator()(Args... args) const { raise(args...); }

private:
    std::shared_ptr<State> m_state;
    int m_live = 0; // kept by the state, which holds its address while the event lives
};

} // namespace platform
