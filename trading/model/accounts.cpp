/*
 * Keeps one client node's accounts keyed by account id: Add builds and stores a fully set account
 * unless the id is taken, Interest multiplies a rate by lots, and teardown releases every stored
 * account.
 */
#include "trading/model/accounts.h"

#include "trading/model/model_numbers.h"

namespace kestro {

CAccounts::~CAccounts()
{
    CAccounts::Deallocate();
}

std::shared_ptr<CAccount> CAccounts::Add(const std::shared_ptr<CClient> &vClient,
                                         const std::shared_ptr<CSummaries> &vSummaries, qint32 AccountID,
                                         qint32 ClientID, AccountTypeEnum AccountType, bool DemoAccount,
                                         bool DontLiquidate, bool Locked)
{
    // Checked first so that a duplicate id builds nothing: e.g. a second Add for id 7 returns no
    // object and the first account stays as it was.
    const QString key = idKey(AccountID);
    if (m_items.Contains(key))
        return {}; // the summaries passed in are not touched
    auto account = std::make_shared<CAccount>();
    account->setClient(vClient);
    account->setSummeryInfo(vSummaries);
    account->setAccountID(AccountID);
    account->setClientID(ClientID);
    account->setAccountType(AccountType);
    account->setDemoAccount(DemoAccount);
    account->setDontLiquidate(DontLiquidate);
    account->setLocked(Locked);
    m_items.Add(account, key);
    return account;
}

double CAccounts::Interest(double AccountInterest, double vLots) const
{
    // E.g. a rate of 0.5 and 2 lots give 1.0 before checkedResult sees it.
    return checkedResult(AccountInterest * vLots);
}

void CAccounts::Deallocate()
{
    releaseAll(m_items);
}

} // namespace kestro
