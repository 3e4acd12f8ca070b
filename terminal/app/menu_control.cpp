/*
 * Looks up a command-bar control through the main window's command registry. A platform::Fault or
 * std::exception thrown during the search becomes a message, and the answer is nullptr.
 */
#include "terminal/app/menu_control.h"

#include "platform/fault.h"
#include "terminal/app/command_registry.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/terminal.h"

#include <exception>

namespace marvane {

QAction *FindMenuControl(Terminal &terminal, qint32 barId, qint32 controlId)
{
    QAction *result = nullptr;
    try {
        result = terminal.mainWindow().shell().commands().findControl(barId, controlId);
    } catch (const platform::Fault &fault) {
        terminal.services().messenger->inform(fault.message(), QString());
    } catch (const std::exception &error) {
        terminal.services().messenger->inform(QString::fromLocal8Bit(error.what()), QString());
    }
    return result;
}

} // namespace marvane
