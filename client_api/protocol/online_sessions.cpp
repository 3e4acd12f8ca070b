/*
 * Keeps the logged-in sessions keyed by the decimal text of their SID and fills them from the
 * server's session list. A list answer adds only rows whose key is new. A dealer's row also needs
 * a client of that id in the trading model, reached through the accounts manager, so
 * SetAccountsManagerRef must come before an answer with dealer rows. The data client's logged-off
 * push removes records through the same key.
 */
#include "client_api/protocol/online_sessions.h"

#include "client_api/protocol/accounts_model_holder.h"
#include "client_api/protocol/request_parameters.h"
#include "client_api/protocol/result_values.h"
#include "platform/fault.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/infrastructure/trading_enums.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/clients.h"

namespace orbiton {

COnlineSessions::COnlineSessions() = default;

void COnlineSessions::Clear()
{
    m_sessions.Clear();
}

bool COnlineSessions::AddSession(const std::shared_ptr<COnlineSession> &Session)
{
    // For example, SID 42 is stored under "42". A later record with SID 42 is not added, and the
    // first one stays.
    const QString key = QString::number(Session->SID);
    if (!m_sessions.Contains(key))
        m_sessions.Add(Session, key);
    return false;
}

std::shared_ptr<COnlineSession> COnlineSessions::Item(const QString &Key) const
{
    return m_sessions.Item(Key);
}

bool COnlineSessions::RemoveSession(const COnlineSession &Session)
{
    m_sessions.Remove(QString::number(Session.SID));
    return false;
}

void COnlineSessions::RequestOnlineSessionsFromServer(qint32 TreeNodeID)
{
    Request(kestro::GET_ONLINE_SESSIONS_TOKEN, RequestParameters().plain(TreeNodeID).text(QStringLiteral("1")));
}

void COnlineSessions::SetAccountsManagerRef(const std::shared_ptr<IAccountsModelHolder> &manager)
{
    // A manager is replaced only once the held one has expired or was never set.
    if (m_accountsManager.expired())
        m_accountsManager = manager;
}

bool COnlineSessions::HasThisToken(qint16 vToken)
{
    return vToken == kestro::GET_ONLINE_SESSIONS_TOKEN;
}

bool COnlineSessions::ModelHasClient(qint32 clientId) const
{
    const auto manager = m_accountsManager.lock();
    // Either the manager or its trading model may be missing, and both cases end in the fault
    // below.
    const auto model = manager ? manager->AccountsTransactions() : nullptr;
    if (!model || !model->Clients())
        throw platform::Fault(platform::FaultKind::Object,
                              QStringLiteral("No trading model to check the dealer's client %1 against").arg(clientId));
    // Clients are looked up by the decimal text of the id, the same way sessions are.
    return model->Clients()->Item(QString::number(clientId)) != nullptr;
}

void COnlineSessions::MultiRowsResultsreceived(qint16 CallerToken, bool NoRows, const qdc::ResultRows &DataArray,
                                               qint32 Results, qint16 Parameters)
{
    Q_UNUSED(CallerToken);
    Q_UNUSED(Results);
    Q_UNUSED(Parameters);
    if (!NoRows) {
        for (const QStringList &row : DataArray) {
            const ResultValues cells = ResultValues::exact(row);
            // A row whose cell 1 text is already a key is skipped before any strict read, so it
            // can never fault.
            if (m_sessions.Contains(cells.text(1)))
                continue;
            auto session = std::make_shared<COnlineSession>();
            session->SID = cells.int32(1);
            session->LoginTime = cells.text(2);
            session->Username = cells.text(3);
            session->Name = cells.text(4);
            session->IP = cells.text(5);
            // This cell layout differs from the push layout: here cell 8 is the flag and cell 9
            // the dealer's client id.
            session->UserType = cells.strictInt32(6);
            session->UserID = cells.strictInt32(7);
            session->DealerPriv = cells.strictInt32(9);
            session->APILogin = cells.strictFlag(8);
            // Only dealer rows consult the model, so an answer without dealers needs no accounts
            // manager.
            if (session->UserType != kestro::DEALER_USER_TYPE || ModelHasClient(session->DealerPriv))
                AddSession(session);
        }
    }
    // The event is raised even when the answer has no rows.
    AllSessionsLoaded.raise();
}

} // namespace orbiton
