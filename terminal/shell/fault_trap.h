#pragma once
// The last trap of the program: a fault that leaves a handler of the event loop (a slot, an
// event) is reported and the loop goes on with the next event, instead of ending the program.

#include "platform/fault.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace marvane {

using FaultReport = std::function<void(const QString &)>;

// Hands a fault caught by deliverTrapped to `report`, when set.
void reportTrappedFault(const QString &fault, const FaultReport &report);

// Runs `deliver`; a platform::Fault or std::exception it raises goes to `report` (when set)
// and the answer is false. A template rather than a std::function: the application runs every
// event of the loop through it, and a wrapped callable of that size would be allocated each time.
template <typename Deliver>
bool deliverTrapped(Deliver &&deliver, const FaultReport &report)
{
    try {
        return std::forward<Deliver>(deliver)();
    } catch (const platform::Fault &f) {
        reportTrappedFault(f.message(), report);
    } catch (const std::exception &e) {
        reportTrappedFault(QString::fromLocal8Bit(e.what()), report);
    }
    return false;
}

class TrappingApplication : public QApplication
{
public:
    TrappingApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    void setFaultReport(FaultReport report) { m_report = std::move(report); }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    FaultReport m_report;
};

} // namespace marvane
