#pragma once
// The kind of the platform::Fault a call raises; a test failure when it raises none.

#include "platform/fault.h"

#include <gtest/gtest.h>

#include <functional>

inline platform::FaultKind faultOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const platform::Fault &f) {
        return f.kind();
    }
    ADD_FAILURE() << "no fault raised";
    return platform::FaultKind::Object;
}
