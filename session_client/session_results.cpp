// Results: every result answers the request at the head of the queue and completes it.

#include "session_client/session.h"

#include "general/low_level_tokens.h"
#include "general/process.h"
#include "general/queue.h"

namespace qdc {

namespace {

std::shared_ptr<qdg::IQueueNode> headOf(const qdg::CQueue &queue)
{
    std::shared_ptr<qdg::IQueueNode> head;
    queue.Top(head);
    return head;
}

} // namespace

void CQDClient::OnResultRow()
{
    const auto answered = headOf(*m_oQueue);
    if (WaitingToken() == qdg::LOGIN_TOKEN)
        OnLoginReply();
    // A listener may have started over (a new login) meanwhile: only the answered request
    // is completed, never the one that replaced it.
    if (headOf(*m_oQueue) == answered)
        CompleteCurrentRequest();
}

void CQDClient::OnResultCount()
{
    // Multi-row collection is not wired in yet: until it is, each row counts as a one-row result.
}

void CQDClient::OnNoRows()
{
    m_bMultiRows = false;
    CompleteCurrentRequest();
}

} // namespace qdc
