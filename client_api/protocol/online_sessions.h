#pragma once
// The sessions logged in to the trading server: COnlineSession records, keyed by the decimal
// text of their session id in COnlineSessions, which asks the server for the list (token 182)
// and keeps the answer's records.

#include "client_api/protocol/request_core.h"
#include "platform/event.h"
#include "trading/model/keyed_collection.h"

#include <QString>

#include <memory>

namespace orbiton {

class IAccountsModelHolder;

struct COnlineSession
{
    QString Name;
    QString LoginTime; // as the server sent it
    qint32 SID = 0;
    QString Username;
    QString IP;
    qint32 UserType = 0; // kestro::UserTypeEnum
    bool APILogin = false;
    qint32 UserID = 0;
    qint32 DealerPriv = 0; // for a dealer: a client id of the trading model
};

class COnlineSessions : public RequestCore
{
public:
    using Sessions = kestro::KeyedCollection<COnlineSession>;

    COnlineSessions();

    // Replaces the collection with an empty one.
    void Clear();
    // Adds Session under its SID's text; a key already present leaves the collection as it is.
    // Answers false in every case.
    bool AddSession(const std::shared_ptr<COnlineSession> &Session);
    // The record under Key; none when there is no such key.
    std::shared_ptr<COnlineSession> Item(const QString &Key) const;
    // Removes the record under Session's SID's text, if any. Answers false in every case.
    bool RemoveSession(const COnlineSession &Session);
    const Sessions &OnlineSessions() const { return m_sessions; }

    // Asks for the sessions under a node of the client tree (token 182).
    void RequestOnlineSessionsFromServer(qint32 TreeNodeID);
    // Keeps the first accounts manager given (not owned); later ones are ignored while it lives.
    void SetAccountsManagerRef(const std::shared_ptr<IAccountsModelHolder> &manager);

    // --- results (qdc::IClientServer) ---
    // Adds a record for every row whose session id is new, then raises AllSessionsLoaded; also
    // for no rows. A dealer's row is kept only when the trading model holds a client under its
    // DealerPriv. A cell that should be a number and is not raises platform::Fault: the rows
    // before it stay added and no event follows.
    void MultiRowsResultsreceived(qint16 CallerToken, bool NoRows, const qdc::ResultRows &DataArray,
                                  qint32 Results, qint16 Parameters) override;
    // True for 182 only.
    bool HasThisToken(qint16 vToken) override;

    platform::Event<> AllSessionsLoaded;

private:
    // True when the accounts manager's trading model has the client; a Fault when none is held.
    bool ModelHasClient(qint32 clientId) const;

    Sessions m_sessions;
    std::weak_ptr<IAccountsModelHolder> m_accountsManager;
};

} // namespace orbiton
