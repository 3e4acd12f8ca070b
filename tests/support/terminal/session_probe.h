#pragma once
// The sessions' private state that tests wait on or set.

#include "terminal/sessions/client_api_manager.h"

namespace marvane {

class SessionProbe
{
public:
    // Whether the session's load has been answered to the end: after its load, the session's
    // own selection of its account asks for its positions and orders once more, and those
    // answers (and the rows they rewrite) come a little later.
    static bool loadAnswered(const CClientAPIManager &session)
    {
        return session.dataLoaded() && session.m_ordersAnswersDue == 0;
    }
    // Marks the session's load answered (or not) without the load's own steps, for a test of
    // what a loaded session's account may do: it then acts for its own account.
    static void setLoaded(CClientAPIManager &session, bool loaded = true)
    {
        session.m_dataLoaded = loaded;
        session.m_selectedAccount = loaded ? session.m_lAccount : 0;
    }
    // The account the session's API acts for, as its own selection left it.
    static qint32 selectedAccount(const CClientAPIManager &session) { return session.m_selectedAccount; }
    static void setSelectedAccount(CClientAPIManager &session, qint32 account) { session.m_selectedAccount = account; }
};

} // namespace marvane
