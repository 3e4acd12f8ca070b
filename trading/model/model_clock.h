#pragma once
// The clock a model object reads: the one it was given, else the system clock.

#include "platform/clock.h"

#include <memory>

namespace kestro {

inline std::shared_ptr<const platform::Clock> clockOrSystem(std::shared_ptr<const platform::Clock> clock)
{
    if (clock)
        return clock;
    static const auto system = std::make_shared<const platform::SystemClock>();
    return system;
}

} // namespace kestro
