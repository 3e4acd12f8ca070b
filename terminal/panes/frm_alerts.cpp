/*
 * Builds the alerts list window: a report with six captioned columns, named so it can be found by
 * object name, each column given an equal share.
 */
#include "terminal/panes/frm_alerts.h"

namespace marvane {

frmAlerts::frmAlerts(Terminal &terminal, QWidget *parent)
    : ListViewWindow(terminal, QStringLiteral("lvwAlerts"),
                     {QStringLiteral("Symbol"), QStringLiteral("Alert Condition"), QStringLiteral("Counter"),
                      QStringLiteral("Timeout"), QStringLiteral("Last Hit"), QStringLiteral("Max Iterations")},
                     parent)
{
    setObjectName(QStringLiteral("frmAlerts"));
    touchList();
    // One share of 15 per caption, in caption order.
    setColumnWidthsPer(QStringLiteral("15,15,15,15,15,15"));
}

} // namespace marvane
