// The request queue: one request on the wire at a time, a refused send retried every 500 ms,
// and a reply time-out that drops and re-opens the connection when the server stays silent.

#include "session_client/session.h"

#include "general/low_level_tokens.h"
#include "general/process.h"
#include "general/queue.h"
#include "session_client/tcp_client.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace qdc {

namespace {

// Application tokens whose reply time-out follows its own rule.
constexpr qint16 GET_PRIVS_TOKEN = 132;
constexpr qint16 MARKET_ORDER_RECIEVED_TOKEN = 139;
constexpr qint16 GET_VARIABLES_TOKEN = 306;

constexpr qint16 QueuedLogLevel = 5;
constexpr qint16 DirectLogLevel = 1;

qint32 timeoutMsecs(qint32 seconds, qint32 factor)
{
    const qint64 msecs = qint64(seconds) * factor;
    return qint32(std::min<qint64>(msecs, std::numeric_limits<qint32>::max()));
}

} // namespace

bool CQDClient::Send(qint16 Token, const QStringList &params)
{
    m_oSendProcess->DefineRequestByToken(m_lSID, DirectLogLevel, Token, params);
    return SendRequest(*m_oSendProcess);
}

bool CQDClient::SendRequest(qdg::CProcess &Request)
{
    const qint16 token = Request.TokenID();
    if (token != qdg::LOGIN_TOKEN && token != qdg::GENERATE_DEMO_ACCOUNT && !m_logedOn) {
        NotConnected.raise();
        return false;
    }
    // A failed socket send counts as sent: the reply time-out deals with it.
    Request.Send(m_oTCPClient->Child().get());
    StartReplyTimeout(token);
    return true;
}

void CQDClient::StartTimeout(qint32 interval)
{
    ++m_timeoutChanges;
    m_oTimeOutTimer->setEnabled(false);
    m_oTimeOutTimer->setInterval(interval);
    if (interval > 0)
        m_oTimeOutTimer->setEnabled(true);
}

void CQDClient::StopTimeout()
{
    ++m_timeoutChanges;
    m_oTimeOutTimer->setEnabled(false);
}

void CQDClient::OnReplyTimeout()
{
    // The time may have run out while this thread was busy elsewhere (thousands of sessions
    // logging in), with the reply already here and unread: what has arrived is handled first.
    const std::weak_ptr<char> alive = m_life;
    const quint64 changes = m_timeoutChanges;
    m_oTCPClient->ReceiveWaiting();
    if (alive.expired() || m_timeoutChanges != changes)
        return;
    Disconnect(true);
}

std::shared_ptr<qdg::CProcess> CQDClient::BuildRequest(qint16 token, const QStringList &params) const
{
    auto request = std::make_shared<qdg::CProcess>();
    request->SetTokens(m_oReceiveProcess->Tokens());
    request->SetSID(m_oReceiveProcess->SID());
    request->DefineRequestByToken(m_lSID, QueuedLogLevel, token, params);
    return request;
}

void CQDClient::EnqueueRequest(qint16 token, const QStringList &params)
{
    const auto request = BuildRequest(token, params);
    // A full queue drops the request.
    m_oQueue->Enqueue(request);
    if (m_oQueue->Count().toDouble() == 1)
        DoTopRequest();
    RaiseWaitingMode();
}

// Puts a request ahead of everything queued and sends it. Only requests refused so far can be
// waiting here (a connection that was up has been reset), so nothing on the wire is overtaken.
void CQDClient::EnqueueFirst(const std::shared_ptr<qdg::CProcess> &request)
{
    const auto waiting = TakeQueuedRequests();
    m_oQueue->Enqueue(request);
    for (const auto &w : waiting)
        m_oQueue->Enqueue(w); // with a full queue the newest is dropped
    m_oSendTimer->setEnabled(false);
    DoTopRequest();
    RaiseWaitingMode();
}

std::vector<std::shared_ptr<qdg::IQueueNode>> CQDClient::TakeQueuedRequests()
{
    std::vector<std::shared_ptr<qdg::IQueueNode>> taken;
    std::shared_ptr<qdg::IQueueNode> node;
    while (m_oQueue->Top(node) == qdg::QueueStatus::SUCCESS) {
        taken.push_back(node);
        m_oQueue->Dequeue();
    }
    return taken;
}

// Requests queued while the connection was down were built with the session id of the old
// login; the server would refuse them (INVALID_SID_ERR) and drop the connection again.
void CQDClient::RestampQueuedRequests()
{
    const auto queued = TakeQueuedRequests();
    for (const auto &node : queued) {
        if (const auto request = std::dynamic_pointer_cast<qdg::CProcess>(node);
            request && request->TokenID() != qdg::LOGIN_TOKEN) {
            QStringList params;
            for (qint16 i = 1; i <= request->Parameters(); ++i)
                params.append(request->ParameterValue(i));
            request->DefineRequestByToken(m_lSID, QueuedLogLevel, request->TokenID(), params);
        }
        m_oQueue->Enqueue(node);
    }
}

void CQDClient::DoTopRequest()
{
    std::shared_ptr<qdg::IQueueNode> head;
    if (m_oQueue->Top(head) == qdg::QueueStatus::UNDERFLOW) {
        ShowError.raise(QStringLiteral("DoTopRequest"), QStringLiteral("QDClient UNDERFLOW"));
        return;
    }
    auto request = std::dynamic_pointer_cast<qdg::CProcess>(head);
    if (!request) {
        ShowError.raise(QStringLiteral("DoTopRequest"), QStringLiteral("Top of queue is nothing"));
        return;
    }
    m_oCurrentRequest = std::move(request);
    SendCurrentRequest(*m_oCurrentRequest);
}

bool CQDClient::SendCurrentRequest(qdg::CProcess &request)
{
    if (m_oTCPClient->isConnecting()) {
        NotConnected.raise();
        return false;
    }
    if (SendRequest(request))
        return true;
    m_oSendTimer->restart();
    return false;
}

void CQDClient::OnSendTimerTick()
{
    if (!m_oCurrentRequest) {
        m_oSendTimer->setEnabled(false);
        return;
    }
    const auto request = m_oCurrentRequest; // a listener of NotConnected may reset the session
    if (SendCurrentRequest(*request))
        m_oSendTimer->setEnabled(false);
}

void CQDClient::CompleteCurrentRequest()
{
    m_oQueue->Dequeue();
    StopTimeout();
    if (!m_oQueue->isEmptyQueue())
        DoTopRequest();
    else
        RaiseWaitingMode();
}

qint16 CQDClient::WaitingToken() const
{
    std::shared_ptr<qdg::IQueueNode> head;
    if (m_oQueue->Top(head) != qdg::QueueStatus::SUCCESS)
        return 0;
    const auto request = std::dynamic_pointer_cast<qdg::CProcess>(head);
    return request ? request->TokenID() : 0;
}

void CQDClient::SetExceptionTokens(const QString &tokens)
{
    m_exceptionTokens = tokens;
    m_tenfoldTokens.clear();
    for (const QString &entry : tokens.split(u',')) {
        bool number = false;
        const qint16 token = entry.toShort(&number);
        // " 5" or "05" names no token: only the number's own text does.
        if (number && QString::number(token) == entry)
            m_tenfoldTokens.push_back(token);
    }
}

void CQDClient::StartReplyTimeout(qint16 token)
{
    if (token == MARKET_ORDER_RECIEVED_TOKEN || token == qdg::RESULT_OK_TOKEN)
        return;
    const bool tenfold = token != GET_VARIABLES_TOKEN && token != GET_PRIVS_TOKEN
        && std::find(m_tenfoldTokens.begin(), m_tenfoldTokens.end(), token) != m_tenfoldTokens.end();
    StartTimeout(timeoutMsecs(m_clientTimeoutTimer, tenfold ? 10000 : 1000));
}

} // namespace qdc
