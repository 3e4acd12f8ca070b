#pragma once
// Runs the event loop until a condition holds, for tests over real sockets. The limit only
// guards against a hang; no test waits for it to pass.

#include <functional>

namespace testsupport {

// True once done() holds; false when limitMs of real time passed first.
bool spinUntil(const std::function<bool()> &done, int limitMs = 10000);

} // namespace testsupport
