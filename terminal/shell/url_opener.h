#pragma once
// Web addresses go to the desktop's browser. Only http and https addresses with a host are
// opened: a local file, a program path or a script address could run something on this
// machine, so those are refused and logged.

#include "terminal/shell/services.h"

namespace marvane {

// True for an absolute http or https address with a host.
bool isWebAddress(const QString &address);

class DesktopUrlOpener final : public UrlOpener
{
public:
    bool open(const QString &address) override;
};

} // namespace marvane
