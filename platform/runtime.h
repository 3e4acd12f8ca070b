#pragma once
// The seams through which library objects get their clock, timers and socket connections.
// Production code uses Runtime::system(); tests hand in a manual clock and fakes.

#include "platform/clock.h"
#include "platform/socket_connection.h"
#include "platform/timer.h"

#include <functional>
#include <memory>

namespace platform {

struct Runtime
{
    std::shared_ptr<const Clock> clock;
    std::function<std::unique_ptr<ITimer>()> createTimer;
    std::function<std::unique_ptr<ISocketConnection>()> createConnection;

    static Runtime system();
};

} // namespace platform
