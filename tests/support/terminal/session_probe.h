#pragma once
// The sessions' private state that tests wait on or set.

#include "terminal/sessions/client_api_manager.h"
#ifdef MARVANE_FAKE_CLIENT_API
#include "tests/support/terminal/fake_client_api.h"
#endif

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
    // what a loaded session's account may do: its API then acts for the session's own account.
    static void setLoaded(CClientAPIManager &session, bool loaded = true)
    {
        session.m_dataLoaded = loaded;
        if (loaded)
            setSelectedAccount(session, session.m_lAccount);
    }
    // The account the session's API acts for: a scripted API is told so (its call log keeps
    // only the calls the terminal makes), any other is asked to select it.
    static void setSelectedAccount(CClientAPIManager &session, qint32 account)
    {
#ifdef MARVANE_FAKE_CLIENT_API
        if (auto *fake = dynamic_cast<testsupport::FakeClientApi *>(session.m_api.get())) {
            fake->selectedAccount = account;
            return;
        }
#endif
        session.m_api->SelectAccount(account);
    }
};

} // namespace marvane
