/*
 * Runs each event the application delivers through the shared trap, so a fault raised while
 * handling it goes to the report set by setFaultReport.
 */
#include "terminal/shell/fault_trap.h"

namespace marvane {

void reportTrappedFault(const QString &fault, const FaultReport &report)
{
    if (report)
        report(fault);
}

bool TrappingApplication::notify(QObject *receiver, QEvent *event)
{
    return deliverTrapped([&] { return QApplication::notify(receiver, event); }, m_report);
}

} // namespace marvane
