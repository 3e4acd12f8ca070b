#pragma once
// The reverse index of one symbol: the accounts that hold positions on it, the accounts with
// pending orders on it and the clients with alerts on it. A price change of the symbol then
// costs work for these owners only.

#include "trading/model/account_refs.h"
#include "trading/model/client_refs.h"

namespace kestro {

class CAccount;
class CAlert;
class CClient;
class COpenPosition;
class COrder;

class CCurAccount : public ISafeObject
{
public:
    CCurAccount();
    ~CCurAccount() override;

    // Each of the three drops the owner from its set unless the owner holds another item (not
    // the one named) on the same symbol. The named item may or may not have left its owner.
    void OrderDeleted(const std::shared_ptr<CAccount> &vAccount, const std::shared_ptr<COrder> &vOrder);
    void AlertDeleted(const std::shared_ptr<CClient> &vClient, const std::shared_ptr<CAlert> &vAlert);
    void PositionDeleted(const std::shared_ptr<CAccount> &vAccount, const std::shared_ptr<COpenPosition> &vPos);
    void AccountDeleted(qint32 vClient, qint32 vAccount);
    void ClientDeleted(qint32 vClient);

    const std::shared_ptr<CAccountRefs> &AccountsHavePositions() const { return m_accountsHavePositions; }
    const std::shared_ptr<CAccountRefs> &AccountsHaveOrders() const { return m_accountsHaveOrders; }
    const std::shared_ptr<CClientRefs> &ClientsHaveAlerts() const { return m_clientsHaveAlerts; }

    void Deallocate() override;

private:
    std::shared_ptr<CAccountRefs> m_accountsHavePositions;
    std::shared_ptr<CAccountRefs> m_accountsHaveOrders;
    std::shared_ptr<CClientRefs> m_clientsHaveAlerts;
};

} // namespace kestro
