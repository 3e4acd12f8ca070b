#pragma once
// The last trap of the program: a fault that leaves a handler of the event loop (a slot, an
// event) is reported and the loop goes on with the next event, instead of ending the program.

#include <QApplication>
#include <QString>

#include <functional>

namespace marvane {

using FaultReport = std::function<void(const QString &)>;

// Runs `deliver`; a platform::Fault or std::exception it raises goes to `report` (when set)
// and the answer is false.
bool deliverTrapped(const std::function<bool()> &deliver, const FaultReport &report);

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
