#pragma once
// Ends the process at once: no destructor, no clean-up of any object runs.

#include "terminal/shell/services.h"

namespace marvane {

class ImmediateTerminator final : public ProgramTerminator
{
public:
    void terminate() override;
};

} // namespace marvane
