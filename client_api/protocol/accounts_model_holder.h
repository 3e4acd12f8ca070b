#pragma once
// What the back-office objects need of an accounts manager: the trading model it owns.

#include <memory>

namespace kestro {
class CAccountsTransactions;
}

namespace orbiton {

class IAccountsModelHolder
{
public:
    virtual ~IAccountsModelHolder() = default;
    // The owned trading model; may be none.
    virtual std::shared_ptr<kestro::CAccountsTransactions> AccountsTransactions() const = 0;
};

} // namespace orbiton
