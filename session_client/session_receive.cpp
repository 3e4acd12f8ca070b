// Incoming messages: every complete message of the connection is parsed and dispatched by token.

#include "session_client/session.h"

#include "general/low_level_tokens.h"
#include "general/process.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "session_client/client_server.h"
#include "session_client/tcp_client.h"

#include <limits>

namespace qdc {

// Faults raised here (a malformed number, a listener's fault) are not trapped by the session:
// they end the handling in the connection, which drops the connection, and the session logs in
// again.
//
// The message is read in place: a QString is built only for what a listener is handed.
void CQDClient::OnReceive(const qdg::framing::ReadMessage &received)
{
    qdg::CProcess &message = *m_oReceiveProcess;
    message.DefineProcessByMessage(1, received);
    const qint16 token = message.TokenID();
    switch (token) {
    case qdg::CONNECT_HANDCHAKE_TOKEN:
        m_oTCPClient->HandshakeMsgRecieved();
        break;
    case qdg::ERROR_TOKEN:
        OnErrorMessage();
        break;
    case qdg::TIME_TOKEN:
        if (ServerTime.hasSlots())
            ServerTime.raise(message.ParameterValue(1));
        break;
    case qdg::RESULT_COUNT_TOKEN:
        OnResultCount();
        break;
    case qdg::NO_ROWS_TOKEN:
        OnNoRows();
        break;
    case qdg::DISCONNECT_TOKEN: {
        // The server's order is obeyed first: a reason that does not fit then faults with the
        // session already logged off, and no relogin follows.
        const QString reason = message.ParameterValue(1);
        Disconnect(false);
        DisconnectMessageRecieved.raise(platform::roundToInt16(platform::leadingNumber(reason)));
        break;
    }
    case qdg::RESULT_TOKEN:
        OnResultRow();
        break;
    default:
        if (DataRecieved.hasSlots()) {
            const QStringList values = m_oClientServerObjects->GenerateParamsArr(message);
            DataRecieved.raise(token, qint16(values.size()), values);
        }
        break;
    }
}

void CQDClient::OnErrorMessage()
{
    switch (platform::toInt32(m_oReceiveProcess->ParameterValue(1))) {
    case qdg::INVALID_SID_ERR:
    case qdg::UNKNOWN_COMMAND_ERR:
    case qdg::INVALID_PARAMETERS_ERR:
        // Dropping the connection (not the session) lets the loss handling log in again.
        m_oTCPClient->Disconnect(true);
        break;
    default:
        break; // the request at the head keeps waiting for its reply or its time-out
    }
}

qint32 CQDClient::HandshakeInterval(const QString &serverValue)
{
    // In 64 bits, so that no server value overflows on its way to the watchdog; one that leaves
    // the watchdog without a running interval is as malformed as one that is no number.
    const qint64 interval = platform::roundToInt64(platform::toDouble(serverValue) + 10000);
    const qint64 watchdog = interval + WatchdogMargin;
    if (watchdog < 1 || watchdog > std::numeric_limits<qint32>::max())
        throw platform::Fault(platform::FaultKind::Overflow,
                              QStringLiteral("'%1' gives no handshake interval").arg(serverValue));
    return qint32(interval);
}

void CQDClient::OnLoginReply()
{
    const qdg::CProcess &reply = *m_oReceiveProcess;
    if (reply.ParameterValue(1) != QLatin1String("OK")) {
        Disconnect(false);
        InvalidUsernamePassword.raise();
        return;
    }
    m_lSID = platform::toInt32(reply.ParameterValue(2));
    m_oReceiveProcess->SetSID(m_lSID);
    m_oClientServerObjects->SetSID(m_lSID);
    RestampQueuedRequests();
    const double userId = platform::leadingNumber(reply.ParameterValue(3));
    const qint32 handshakeInterval = HandshakeInterval(reply.ParameterValue(4));
    SetLoggedOnState(true, handshakeInterval, userId);
    LoggedOn.raise(platform::roundToInt32(userId));
}

} // namespace qdc
