#include "terminal/shell/program_terminator.h"

#include <cstdio>
#include <cstdlib>

namespace marvane {

void ImmediateTerminator::terminate()
{
    // Files are written whole through rename, so nothing is left half written; flush what the
    // C streams still hold for the log.
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace marvane
