#pragma once
// Non-owning references to accounts, for lists that name accounts owned elsewhere (the
// per-symbol reverse index). A reference never keeps an account alive and never yields an
// account that its owner has released.

#include "trading/model/account.h"
#include "trading/model/reference_set.h"

namespace kestro {

class CAccountRef : public ISafeObject
{
public:
    // The referenced account's IndexKey; a fault when there is no account.
    QString IndexKey() const;
    // No object once the account has been released or freed.
    std::shared_ptr<CAccount> Account() const;
    void setAccount(const std::shared_ptr<CAccount> &v) { m_account = v; }

    void Deallocate() override { m_account.reset(); }
    bool isLive() const { return bool(Account()); }

private:
    std::weak_ptr<CAccount> m_account;
};

class CAccountRefs : public ReferenceSet<CAccountRef>
{
public:
    // No object, and the existing reference stays, when the account is already listed or
    // there is no account.
    std::shared_ptr<CAccountRef> Add(const std::shared_ptr<CAccount> &Account);
};

} // namespace kestro
