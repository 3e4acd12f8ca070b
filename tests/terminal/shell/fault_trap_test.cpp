// The event loop's last trap: a fault out of a handler is reported, and delivery goes on.

#include "platform/fault.h"
#include "terminal/shell/fault_trap.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using marvane::deliverTrapped;

TEST(FaultTrap, AFaultOutOfAHandlerIsReportedAndDeliveryAnswersFalse)
{
    QStringList reported;
    const marvane::FaultReport report = [&reported](const QString &text) { reported << text; };

    EXPECT_TRUE(deliverTrapped([] { return true; }, report));
    EXPECT_FALSE(deliverTrapped(
        []() -> bool { throw platform::Fault(platform::FaultKind::Object, "Object variable not set"); }, report));
    EXPECT_FALSE(deliverTrapped([]() -> bool { throw std::runtime_error("bad"); }, report));
    EXPECT_FALSE(deliverTrapped([]() -> bool { throw std::runtime_error("unreported"); }, {}));
    EXPECT_EQ(reported, QStringList({"Object variable not set", "bad"}));
}

} // namespace
