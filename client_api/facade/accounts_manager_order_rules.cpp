// The privilege test that the order checks share.

#include "client_api/facade/accounts_manager.h"

#include "client_api/protocol/security.h"

namespace orbiton {

bool CAccountsManager::UserHasPriv(PrivsEnum vPriv) const
{
    const auto security = m_security.lock();
    return security && security->UserHasPriv(vPriv);
}

} // namespace orbiton
