#pragma once
// What the public views share: reaching the model object a view points at, with the Object
// fault of a reference that is not set.

#include "trading/model/client_param.h"
#include "trading/model/model_numbers.h"
#include "trading/model/symbol.h"

#include <memory>

namespace orbiton {

template <typename T>
const T &pointed(const std::shared_ptr<T> &object)
{
    if (!object)
        kestro::objectNotSet();
    return *object;
}

// The symbol of a client parameter; a Fault when there is no parameter or it has no symbol.
inline const kestro::CSymbol &symbolOf(const kestro::CClientParam *param)
{
    const kestro::CSymbol *symbol = param ? param->symbolObject() : nullptr;
    if (!symbol)
        kestro::objectNotSet();
    return *symbol;
}

} // namespace orbiton
