#pragma once
// Messages that the client API's objects report through the runtime's notifier appear in the
// terminal's own message window; an empty title shows the program's name. Returns at once.

#include <QString>

#include <functional>

namespace marvane {

using Notifier = std::function<void(const QString &text, const QString &title)>;

Notifier messageWindowNotifier();

} // namespace marvane
