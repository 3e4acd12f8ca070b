// Incoming messages: every complete message of the connection is parsed and dispatched by token.

#include "session_client/session.h"

#include "general/low_level_tokens.h"
#include "general/process.h"
#include "platform/numbers.h"
#include "session_client/client_server.h"
#include "session_client/tcp_client.h"

namespace qdc {

// Faults raised here (a malformed number, a listener's fault) are not trapped by the session:
// they end the handling in the connection, which drops the connection, and the session logs in
// again.
void CQDClient::OnReceive(const QString &row)
{
    qdg::CProcess &message = *m_oReceiveProcess;
    message.DefineProcessByCommand(1, row);
    const qint16 token = message.TokenID();
    switch (token) {
    case qdg::CONNECT_HANDCHAKE_TOKEN:
        m_oTCPClient->HandshakeMsgRecieved();
        break;
    case qdg::ERROR_TOKEN:
        OnErrorMessage();
        break;
    case qdg::TIME_TOKEN:
        ServerTime.raise(message.ParameterValue(1));
        break;
    case qdg::RESULT_COUNT_TOKEN:
        OnResultCount();
        break;
    case qdg::NO_ROWS_TOKEN:
        OnNoRows();
        break;
    case qdg::DISCONNECT_TOKEN: {
        const qint16 reason = platform::roundToInt16(platform::leadingNumber(message.ParameterValue(1)));
        Disconnect(false);
        DisconnectMessageRecieved.raise(reason);
        break;
    }
    case qdg::RESULT_TOKEN:
        OnResultRow();
        break;
    default: {
        const QStringList values = m_oClientServerObjects->GenerateParamsArr(message);
        DataRecieved.raise(token, qint16(values.size()), values);
        break;
    }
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
    const qint32 handshakeInterval = platform::roundToInt32(platform::toDouble(reply.ParameterValue(4)) + 10000);
    SetLoggedOnState(true, handshakeInterval, userId);
    LoggedOn.raise(platform::roundToInt32(userId));
}

} // namespace qdc
