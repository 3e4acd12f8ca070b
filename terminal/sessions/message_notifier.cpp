/*
 * Builds a notifier that opens the message window with the given text and title, using the
 * program's name when the title is empty.
 */
#include "terminal/sessions/message_notifier.h"

#include "terminal/shell/frm_msg_box.h"

namespace marvane {

Notifier messageWindowNotifier()
{
    return [](const QString &text, const QString &title) {
        openMessageWindow(text, title.isEmpty() ? QStringLiteral("Marvane") : title, 2, QStringLiteral("OK"));
    };
}

} // namespace marvane
