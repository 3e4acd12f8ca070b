#include "platform/runtime.h"

#include "platform/qt_timer.h"
#include "platform/system_socket_connection.h"

#include <QtDebug>

namespace platform {

Runtime Runtime::system()
{
    static const auto clock = std::make_shared<const SystemClock>();
    return Runtime{
        clock,
        [] { return std::make_unique<QtTimer>(); },
        [] { return std::make_unique<SystemSocketConnection>(); },
        // Without a window of its own the process has nowhere else to show a message.
        [](const QString &text, const QString &title) {
            if (title.isEmpty())
                qWarning().noquote() << text;
            else
                qWarning().noquote() << title + QStringLiteral(": ") + text;
        },
    };
}

} // namespace platform
