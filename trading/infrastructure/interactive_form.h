#pragma once
// The contract of a form that takes part in a request round trip: shown, hidden, frozen while
// a reply is awaited. Declared for the library's users; nothing in the library implements it.

#include "trading/infrastructure/trading_enums.h"

#include <QtGlobal>

namespace kestro {

enum FormPhaseEnum : qint32 {
    InActivePhase = 1,
    NormalPhase = 2,
    WaitingPhase = 3,
    ResultreceivedPhase = 4,
    LoadingDataPhase = 5,
    FreezePhase = 6,
};

class IInteractiveForm
{
public:
    virtual ~IInteractiveForm() = default;
    virtual void ShowForm() = 0;
    virtual void HideForm() = 0;
    virtual bool SecureForm(TransactionTypeEnum vAction) = 0;
    virtual void Freeze(qint16 SpecificID) = 0;
    virtual void UnFreeze(qint16 SpecificID) = 0;
    virtual void ValidateData() = 0;
    virtual FormPhaseEnum Phase() const = 0;
    virtual void SetPhase(FormPhaseEnum phase) = 0;
};

} // namespace kestro
