#pragma once
// Waiting on the loopback test trading server in a test: runs the event loop until a condition
// holds; a script failure ends the wait at once and fails the test with the server's transcript.

#include "tests/support/spin.h"
#include "tests/support/test_trading_server.h"

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

inline void waitForServer(const TestTradingServer &server, const std::function<bool()> &done)
{
    ASSERT_TRUE(spinUntil([&] { return done() || !server.failure().isEmpty(); }))
        << server.transcript().join('\n').toStdString();
    ASSERT_TRUE(server.failure().isEmpty())
        << server.failure().toStdString() << "\n" << server.transcript().join('\n').toStdString();
}

} // namespace testsupport
