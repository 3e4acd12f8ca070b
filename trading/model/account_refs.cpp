/*
 * Resolves non-owning account references and adds at most one reference per account key to a
 * reference set, refusing accounts that are missing or already released.
 */
#include "trading/model/account_refs.h"

#include "platform/fault.h"
#include "trading/model/model_numbers.h"

namespace kestro {

QString CAccountRef::IndexKey() const
{
    const auto account = Account();
    if (!account)
        objectNotSet();
    return account->IndexKey();
}

std::shared_ptr<CAccount> CAccountRef::Account() const
{
    return liveTarget(m_account);
}

std::shared_ptr<CAccountRef> CAccountRefs::Add(const std::shared_ptr<CAccount> &Account)
{
    if (!Account || Account->isReleased())
        return {};
    dropDeadReferences();
    // The key is the account id as decimal text, e.g. account 42 gives "42".
    const QString key = Account->IndexKey();
    if (m_items.Contains(key))
        return {};
    auto ref = std::make_shared<CAccountRef>();
    ref->setAccount(Account);
    m_items.Add(ref, key);
    return ref;
}

} // namespace kestro
