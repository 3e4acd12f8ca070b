#pragma once
// One trading account of a client node: ids, type and flags, its money figures, its open
// positions and pending orders. The account owns its summaries, positions and orders; its
// Client is a non-owning back reference to the node that owns it.

#include "trading/infrastructure/safe_object.h"

#include <QString>

#include <memory>

namespace kestro {

class CClient;
class COpenPositions;
class COrders;
class CSummaries;

enum AccountTypeEnum : qint32 {
    DemoAccountType = 0,
    NormalAccountType = 1,
    CoverageAccountType = 2,
};

class CAccount : public ISafeObject
{
public:
    CAccount();
    ~CAccount() override;

    qint32 ClientID() const { return m_clientId; }
    void setClientID(qint32 v) { m_clientId = v; }
    qint32 AccountID() const { return m_accountId; }
    void setAccountID(qint32 v) { m_accountId = v; }
    const std::shared_ptr<CSummaries> &SummeryInfo() const { return m_summeryInfo; }
    void setSummeryInfo(std::shared_ptr<CSummaries> v) { m_summeryInfo = std::move(v); }
    const std::shared_ptr<COpenPositions> &OpenPositions() const { return m_openPositions; }
    const std::shared_ptr<COrders> &Orders() const { return m_orders; }
    AccountTypeEnum AccountType() const { return m_accountType; }
    void setAccountType(AccountTypeEnum v) { m_accountType = v; }
    bool Locked() const { return m_locked; }
    void setLocked(bool v) { m_locked = v; }
    bool DemoAccount() const { return m_demoAccount; }
    void setDemoAccount(bool v) { m_demoAccount = v; }
    // The account id as decimal text without a leading blank: its key everywhere.
    QString IndexKey() const;
    bool DontLiquidate() const { return m_dontLiquidate; }
    void setDontLiquidate(bool v) { m_dontLiquidate = v; }
    bool LockLiquidate() const { return m_lockLiquidate; }
    void setLockLiquidate(bool v) { m_lockLiquidate = v; }
    // The owning node, or no object once it is gone or this account was released.
    std::shared_ptr<CClient> Client() const { return m_client.lock(); }
    void setClient(const std::shared_ptr<CClient> &v) { m_client = v; }

    // Tears down summaries, positions and orders and drops the client reference. Runs again
    // harmlessly.
    void Deallocate() override;
    // True once the release step has run: the account has left its owner for good.
    bool isReleased() const { return m_released; }

private:
    qint32 m_clientId = 0;
    qint32 m_accountId = 0;
    std::weak_ptr<CClient> m_client;
    std::shared_ptr<CSummaries> m_summeryInfo;
    std::shared_ptr<COpenPositions> m_openPositions;
    std::shared_ptr<COrders> m_orders;
    AccountTypeEnum m_accountType = DemoAccountType;
    bool m_demoAccount = false;
    bool m_locked = false;
    bool m_dontLiquidate = false;
    bool m_lockLiquidate = false;
    bool m_released = false;
};

} // namespace kestro
