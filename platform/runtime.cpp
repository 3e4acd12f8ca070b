#include "platform/runtime.h"

#include "platform/qt_socket_connection.h"
#include "platform/qt_timer.h"

namespace platform {

Runtime Runtime::system()
{
    static const auto clock = std::make_shared<const SystemClock>();
    return Runtime{
        clock,
        [] { return std::make_unique<QtTimer>(); },
        [] { return std::make_unique<QtSocketConnection>(); },
    };
}

} // namespace platform
