#pragma once
// The terminal's collection of account sessions, keyed "C1" ... "Cn" in step with the accounts
// list, and the functions that send one market order to every checked account. At most
// TerminalState::MaxSessions sessions (500). It holds them shared; the reference session and the panes hold weak references.

#include "client_api/facade/api_enums.h"
#include "trading/infrastructure/trading_enums.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace marvane {

class CClientAPIManager;
class ClientApi;
class OrderOutcomes;
class RequestRefusals;
class LoginProgress;
class Terminal;
class TotalsLine;

class CClientAPIManagers
{
public:
    explicit CClientAPIManagers(Terminal &terminal);
    ~CClientAPIManagers();
    CClientAPIManagers(const CClientAPIManagers &) = delete;
    CClientAPIManagers &operator=(const CClientAPIManagers &) = delete;

    using Session = std::shared_ptr<CClientAPIManager>;

    // None when refused; `key` is not used (callers pass "").
    Session Add(const QString &ServerIP, qint32 port, const QString &UN, const QString &PW, bool WithLogin,
                qint32 vID, const QString &key);
    // The sessions in key order, for walks.
    const std::vector<Session> &Children() const { return m_sessions; }
    void AddToListView2(qint16 key, const QString &text, qint32 number, bool connected);
    // index: a key text ("C" & k) or a position from 1; none when there is no such session.
    Session Item(const QVariant &index) const;
    // The collection's own hold of the session, found by its number; none once removed.
    Session held(const CClientAPIManager &session) const;
    qint32 Count() const;
    void Remove(const QString &key);
    void RClear(const QVariant &index);
    void Clear();
    void ReArrangeList(qint16 from = 1);
    bool Check_Visibility(const QString &symbolName, const QString &account) const;
    double Limit_Offset(qint32 symbolID) const;
    double Stop_Offset(qint32 symbolID) const;
    // Limit_Offset and Stop_Offset together, in one pass over the listed accounts: the entry
    // pane asks for both at every price change.
    struct EntryOffsets
    {
        double limit = -1;
        double stop = -1;
    };
    EntryOffsets Entry_Offsets(qint32 symbolID) const;
    void SellFunction();
    void BuyFunction();
    void Result(orbiton::CallingResultsEnum code, qint32 account, const QString &rowKey);

    // The sessions of one account, in key order; empty when it has none.
    const std::vector<CClientAPIManager *> &SessionsOf(qint32 account) const;
    // Whether a session other than `except` sends for the account (CClientAPIManager::sendsFor).
    // While one does, the account's positions, orders and order-pane rows stay: they are that
    // session's too. A session still loading holds none of them.
    bool AccountLoggedOnElsewhere(qint32 account, const CClientAPIManager *except) const;
    // The session a request for the account goes through: the account's first session, in key
    // order, that may send for it (CClientAPIManager::sendsFor); null when none may. `knows`,
    // when given, puts first a session whose API knows what the request names (the position or
    // order it reported).
    CClientAPIManager *TradingSession(qint32 account) const;
    CClientAPIManager *TradingSession(qint32 account, const std::function<bool(const ClientApi &)> &knows) const;
    // The `knows` of a request about an order or an open position: a session that reported it.
    static std::function<bool(const ClientApi &)> KnowsOrder(qint32 orderId);
    static std::function<bool(const ClientApi &)> KnowsPosition(qint32 ticket);

    // What the operator is told of requests that were not done.
    RequestRefusals &Refusals();
    // Which session tells the outcome of an order that every session of its account hears of.
    OrderOutcomes &Outcomes();

    // The progress of the sessions' logins in the status bar.
    LoginProgress &Progress() { return *m_progress; }
    // The all-accounts totals line of the Trade pane.
    TotalsLine &Totals() { return *m_totals; }

private:
    friend class SessionsProbe;

    // Position in m_sessions (from 0) of the entry with this key; -1 when there is none.
    int indexOfKey(const QString &key) const;
    int indexOf(const QVariant &index) const;
    void eraseAt(int index);
    // Whether every key is "C" & its position from 1.
    bool keysMatchPositions() const;
    // Whether the keys are what removing the entry "C" & number from keys that matched their
    // positions leaves: those before it in step, those after it one ahead.
    bool keysFollowRemovalAt(qint32 number) const;
    void placeOrders(kestro::OperationTypeEnum side);

    Terminal &m_terminal;
    std::unique_ptr<LoginProgress> m_progress;
    std::unique_ptr<TotalsLine> m_totals;
    std::unique_ptr<RequestRefusals> m_refusals;
    std::unique_ptr<OrderOutcomes> m_outcomes;
    // The sessions in key order, each with its collection key.
    std::vector<Session> m_sessions;
    std::vector<QString> m_keys;
    // Every key is "C" & its position (the usual state): a key's number finds its entry.
    bool m_keysInStep = true;
    // From account number to its sessions in key order (kept in step by every change of
    // m_sessions), so that lookups by account need not walk all sessions.
    QHash<qint32, std::vector<CClientAPIManager *>> m_byAccount;
};

} // namespace marvane
