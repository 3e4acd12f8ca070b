#pragma once
// Where the thread's time goes on the data path, for benchmarks: a meter that a benchmark
// installs on its thread, and scopes placed at the path's boundaries (the socket read, the
// message framing, the client API's model, the terminal's handlers, the end of a refresh
// batch, a paint). Each stage gets its own time only: a scope opened inside another pauses the
// outer one, so the stages add up to the time spent inside any of them.
//
// Without an installed meter a scope costs one look-up of a thread-local pointer and nothing
// else; the product never installs one.

#include <QtGlobal>

#include <array>
#include <chrono>

namespace platform {

class StageMeter
{
public:
    enum Stage { Receive, Parse, Model, Handlers, BatchEnd, Paint, Count };
    static constexpr std::array<const char *, Count> kNames = {"receive", "parse", "model", "handlers", "batch_end",
                                                               "paint"};

    // Own time and the number of scopes entered, per stage.
    std::array<qint64, Count> ns{};
    std::array<qint64, Count> entries{};

    void reset()
    {
        ns = {};
        entries = {};
    }
    qint64 totalNs() const;

    // The meter installed on the calling thread, or null.
    static StageMeter *current();

    // Installs a meter on the calling thread while it lives; the previous one comes back after.
    class Installed
    {
    public:
        explicit Installed(StageMeter &meter);
        ~Installed();
        Installed(const Installed &) = delete;
        Installed &operator=(const Installed &) = delete;

    private:
        StageMeter *m_previous;
    };

private:
    friend class StageScope;
    using Clock = std::chrono::steady_clock;

    // Charges the time since the last switch to the running stage and makes `stage` the
    // running one; returns the stage that ran before (-1: none).
    int enter(Stage stage);
    void leave(int previous);
    void charge(Clock::time_point now);

    int m_running = -1;
    Clock::time_point m_since;
};

// Counts the time until the end of the scope to `stage` on the thread's meter, if any.
class StageScope
{
public:
    explicit StageScope(StageMeter::Stage stage) : m_meter(StageMeter::current())
    {
        if (m_meter)
            m_previous = m_meter->enter(stage);
    }
    ~StageScope()
    {
        if (m_meter)
            m_meter->leave(m_previous);
    }
    StageScope(const StageScope &) = delete;
    StageScope &operator=(const StageScope &) = delete;

private:
    StageMeter *const m_meter;
    int m_previous = -1;
};

} // namespace platform
