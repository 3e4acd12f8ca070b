#pragma once
// The platform's modal message box, for the few messages that wait for the operator.

#include "terminal/shell/services.h"

namespace marvane {

class QtModalMessenger final : public ModalMessenger
{
public:
    void inform(const QString &text, const QString &title) override;
};

} // namespace marvane
