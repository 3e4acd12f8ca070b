#pragma once
// The accounts of one client node, keyed by account id; the set owns them and tears an
// account down when it is removed.

#include "trading/model/account.h"
#include "trading/model/keyed_set.h"

namespace kestro {

class CAccounts : public KeyedSet<CAccount, OnRemove::Release>, public ISafeObject
{
public:
    ~CAccounts() override;

    // No object, and nothing changes, when the account id is already listed.
    std::shared_ptr<CAccount> Add(const std::shared_ptr<CClient> &vClient,
                                  const std::shared_ptr<CSummaries> &vSummaries, qint32 AccountID,
                                  qint32 ClientID, AccountTypeEnum AccountType, bool DemoAccount,
                                  bool DontLiquidate, bool Locked);
    // AccountInterest x vLots, unrounded.
    double Interest(double AccountInterest, double vLots) const;

    void Deallocate() override;
};

} // namespace kestro
