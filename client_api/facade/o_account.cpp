/*
 * Implements COAccount's read-only getters by forwarding each call to the shared account it was
 * pointed at. Ids and the demo flag come from the account itself, money figures from its summaries
 * and names from its client. Every getter goes through one of three private accessors, so each
 * call re-reads the model and passes the checks in pointed or objectNotSet.
 */
#include "client_api/facade/o_account.h"

#include "client_api/facade/view_access.h"
#include "trading/model/account.h"
#include "trading/model/client.h"
#include "trading/model/summaries.h"

#include <utility>

namespace orbiton {

const kestro::CAccount &COAccount::account() const { return pointed(m_account); }
// Checks the account first and then its SummeryInfo pointer, so Balance and the other figures read
// the summaries that are current at the call.
const kestro::CSummaries &COAccount::summaries() const { return pointed(account().SummeryInfo()); }

std::shared_ptr<kestro::CClient> COAccount::client() const
{
    // An account with no client goes to kestro::objectNotSet before any name getter dereferences
    // the result.
    auto c = account().Client();
    if (!c)
        kestro::objectNotSet();
    return c;
}

qint32 COAccount::AccountID() const { return account().AccountID(); }
qint32 COAccount::ClientID() const { return account().ClientID(); }
double COAccount::Balance() const { return summaries().Balance(); }
double COAccount::FloatingProfitLoss() const { return summaries().FloatingProfitLoss(); }
double COAccount::Credit() const { return summaries().Credit(); }
double COAccount::Equity() const { return summaries().Equity(); }
double COAccount::MarginRequirement() const { return summaries().MarginRequirement(); }
double COAccount::MarginLevel() const { return summaries().marginLevel(); }
double COAccount::EffectiveMargin() const { return summaries().EffectiveMargin(); }
bool COAccount::DemoAccount() const { return account().DemoAccount(); }
QString COAccount::FirstName() const { return client()->FirstName(); }
QString COAccount::SecondName() const { return client()->SecondName(); }
QString COAccount::ThirdName() const { return client()->ThirdName(); }
QString COAccount::LastName() const { return client()->LastName(); }
QString COAccount::FullName() const { return client()->FullName(); }
void COAccount::setAccount(std::shared_ptr<kestro::CAccount> value) { m_account = std::move(value); }

} // namespace orbiton
