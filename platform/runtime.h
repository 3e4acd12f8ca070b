#pragma once
// The seams through which library objects get their clock, timers, socket connections and
// notifier. Production code uses Runtime::system(); tests hand in a manual clock and fakes.

#include "platform/clock.h"
#include "platform/socket_connection.h"
#include "platform/timer.h"

#include <QString>
#include <functional>
#include <memory>

namespace platform {

struct Runtime
{
    std::shared_ptr<const Clock> clock;
    std::function<std::unique_ptr<ITimer>()> createTimer;
    std::function<std::unique_ptr<ISocketConnection>()> createConnection;
    // Tells the user something (the message boxes a library raises). Returns at once; an empty
    // title stands for the library's default caption.
    std::function<void(const QString &text, const QString &title)> notify;

    static Runtime system();
};

} // namespace platform
