/*
 * Stores the pane's shown state and, for a nonzero pane id, has the main window's shell apply it.
 */
#include "terminal/panes/pane_switch.h"

#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/terminal.h"

namespace marvane {

void PaneSwitch::setDisplayed(bool value)
{
    m_displayed = value;
    if (m_paneId != 0)
        m_terminal.mainWindow().shell().ApplyDisplayed(m_paneId, value);
}

} // namespace marvane
