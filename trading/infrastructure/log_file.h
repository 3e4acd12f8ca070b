#pragma once
// The trading library's log: the general library's append-only log, releasable through
// SafeRelease like the library's other owners. Its time stamps keep ":" between the time parts.

#include "trading/infrastructure/safe_object.h"

#include "general/log_file.h"

namespace kestro {

class CLogFile : public qdg::CLogFile, public ISafeObject
{
public:
    using qdg::CLogFile::CLogFile;

    // No file stays open between entries and the log holds no shared objects, so there is
    // nothing to let go of; running it again is as harmless.
    void Deallocate() override {}
};

} // namespace kestro
