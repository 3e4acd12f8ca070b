// Results: every result answers the request at the head of the queue and completes it. A
// multi-row result comes as a count and then one row message per row, in any order; rows lost
// on the way are asked for again until all are in.

#include "session_client/session.h"

#include "general/low_level_tokens.h"
#include "general/process.h"
#include "general/queue.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "session_client/client_server.h"

namespace qdc {

namespace {

// More rows than this in one result is taken as a malformed count, not as a table to allocate.
constexpr qint32 MaxResultRows = 1000000;

std::shared_ptr<qdg::IQueueNode> headOf(const qdg::CQueue &queue)
{
    std::shared_ptr<qdg::IQueueNode> head;
    queue.Top(head);
    return head;
}

QStringList notSpecified(qsizetype count)
{
    return QStringList(count, qdg::CProcess::ParameterDefaultValue());
}

} // namespace

void CQDClient::CompleteIfStillHead(const std::shared_ptr<qdg::IQueueNode> &answered)
{
    // A listener may have started over (a new login) meanwhile: only the answered request
    // is completed, never the one that replaced it.
    if (headOf(*m_oQueue) == answered)
        CompleteCurrentRequest();
}

void CQDClient::OnResultRow()
{
    if (m_bMultiRows) {
        const qdg::CProcess &row = *m_oReceiveProcess;
        const qint32 index = platform::roundToInt32(platform::leadingNumber(row.ParameterValue(1)));
        if (index < 1 || index > m_asRows.size())
            throw platform::Fault(platform::FaultKind::Subscript,
                                  QStringLiteral("result row %1 of %2").arg(index).arg(m_asRows.size()));
        m_asRows[index - 1] = row.ParameterValue(2);
        m_rowArrived[size_t(index - 1)] = true;
        // Every row message counts, a repeated one too: the count then runs out early and the
        // rows still missing are asked for at once. Below zero it never hangs: each further
        // message checks again.
        m_dRowsRemaining -= 1;
        if (m_dRowsRemaining <= 0)
            AskForLostRows();
        return;
    }
    const auto answered = headOf(*m_oQueue);
    switch (WaitingToken()) {
    case qdg::LOGIN_TOKEN:
        OnLoginReply();
        break;
    case qdg::GENERATE_DEMO_ACCOUNT:
        OnDemoReply();
        break;
    default:
        m_oClientServerObjects->OneRowResultreceived(WaitingToken(), *m_oReceiveProcess);
        break;
    }
    CompleteIfStillHead(answered);
}

void CQDClient::AskForLostRows()
{
    m_dRowsRemaining = 0;
    for (qsizetype i = 0; i < m_asRows.size(); ++i) {
        if (m_rowArrived[size_t(i)])
            continue;
        m_dRowsRemaining += 1;
        QStringList params = notSpecified(qdg::CProcess::MaxParameters);
        params[0] = QString::number(i + 1);
        Send(qdg::RESULT_LOST_TOKEN, params);
    }
    if (m_dRowsRemaining == 0) {
        Send(qdg::RESULT_OK_TOKEN, notSpecified(qdg::CProcess::MaxParameters));
        DeliverRows(false);
    }
}

void CQDClient::OnResultCount()
{
    const qint32 count = platform::roundToInt32(platform::leadingNumber(m_oReceiveProcess->ParameterValue(1)));
    if (count > MaxResultRows)
        throw platform::Fault(platform::FaultKind::Overflow, QStringLiteral("a result of %1 rows").arg(count));
    m_asRows = QStringList(qMax(count, 0));
    m_rowArrived.assign(size_t(m_asRows.size()), false);
    m_dRowsCount = m_asRows.size();
    m_dRowsRemaining = m_dRowsCount;
    m_bMultiRows = true;
    // No row will follow a count below 1: that result is empty, acknowledged at once.
    if (count < 1) {
        Send(qdg::RESULT_OK_TOKEN, notSpecified(qdg::CProcess::MaxParameters));
        DeliverRows(true);
    }
}

void CQDClient::OnNoRows()
{
    DeliverRows(true);
}

void CQDClient::DeliverRows(bool noRows)
{
    m_bMultiRows = false;
    const auto answered = headOf(*m_oQueue);
    const QStringList rows = std::exchange(m_asRows, {});
    m_rowArrived.clear();
    m_oClientServerObjects->MultiRowsResultsreceived(WaitingToken(), noRows, rows);
    CompleteIfStillHead(answered);
}

} // namespace qdc
