#include "terminal/shell/fault_trap.h"

#include "platform/fault.h"

namespace marvane {

bool deliverTrapped(const std::function<bool()> &deliver, const FaultReport &report)
{
    QString fault;
    try {
        return deliver();
    } catch (const platform::Fault &f) {
        fault = f.message();
    } catch (const std::exception &e) {
        fault = QString::fromLocal8Bit(e.what());
    }
    if (report)
        report(fault);
    return false;
}

bool TrappingApplication::notify(QObject *receiver, QEvent *event)
{
    return deliverTrapped([&] { return QApplication::notify(receiver, event); }, m_report);
}

} // namespace marvane
