#pragma once
// A FakeRuntime's runtime that also records the timers it creates, in creation order, so a test
// can read the intervals an object chose for them.

#include "tests/support/fake_runtime.h"

#include <vector>

namespace testsupport {

struct RecordingRuntime
{
    explicit RecordingRuntime(FakeRuntime &fake) : rt(fake.runtime())
    {
        auto inner = rt.createTimer;
        rt.createTimer = [this, inner] {
            auto t = inner();
            timers.push_back(t.get());
            return t;
        };
    }
    RecordingRuntime(const RecordingRuntime &) = delete;
    RecordingRuntime &operator=(const RecordingRuntime &) = delete;

    platform::Runtime rt;
    std::vector<platform::ITimer *> timers;
};

} // namespace testsupport
