// The demo-account exchange: connect without logging in, send one request with the applicant's
// details, report the answer and log off.

#include "session_client/session.h"

#include "general/low_level_tokens.h"
#include "general/process.h"
#include "general/framing.h"
#include "platform/fault.h"
#include "platform/numbers.h"
#include "session_client/tcp_client.h"

namespace qdc {

// The applicant's details are kept in members because the request itself is built later, by
// SendDemoRequest, once the connection is up.
void CQDClient::OpenDemoAccount(const QString &ServerIP, qint32 ServerPort, const QString &Address,
                                const QString &Email, const QString &Name, const QString &Mobile,
                                const QString &Country, double Deposit, const QString &Password)
{
    // Refused here, before anything changes: the request is built only once connected.
    for (const QString *detail : {&Address, &Email, &Name, &Mobile, &Country, &Password}) {
        if (qdg::framing::holdsFramingMarker(*detail))
            throw platform::Fault(platform::FaultKind::InvalidArgument,
                                  QStringLiteral("a demo-account detail holds a message marker"));
    }
    SetServerAddress(ServerIP);
    SetServerPort(ServerPort);
    m_iConnectToken = qdg::GENERATE_DEMO_ACCOUNT;
    m_sDemoAddress = Address;
    m_sDemoEmail = Email;
    m_sDemoName = Name;
    m_sDemoMobile = Mobile;
    m_sDemoCountry = Country;
    m_dDemoDeposit = Deposit;
    m_sDemoPassword = Password;
    // Dropping with false clears the connection's pending relogin, so no automatic login runs on
    // the connection opened below.
    Disconnect(false);
    // A multi-row result left from an earlier connection would make OnResultRow read the demo
    // reply as a numbered row.
    m_bMultiRows = false;
    RaiseWaitingMode();
    // Connect makes its first attempt now and retries every reconnect delay until the connection
    // is up.
    m_oTCPClient->Connect();
}

void CQDClient::SendDemoRequest()
{
    EnqueueRequest(qdg::GENERATE_DEMO_ACCOUNT,
                   {QStringLiteral("8"), m_sDemoAddress, m_sDemoEmail, m_sDemoName, m_sDemoMobile, m_sDemoCountry,
                    platform::numberText(m_dDemoDeposit), m_sDemoPassword, QStringLiteral("-1")});
}

void CQDClient::OnDemoReply()
{
    const qdg::CProcess &reply = *m_oReceiveProcess;
    const QString answer = reply.ParameterValue(1);
    GenerateDemoResultEnum result = GeneratedSuccessfully;
    QString username;
    // For example, "WAITDEMO" gives NotGeneratedSameIP with an empty user name, and any other
    // non-empty answer is taken as the new account's user name.
    if (answer == QLatin1String("WAITDEMO"))
        result = NotGeneratedSameIP;
    else if (answer == QLatin1String("REALSVR") || answer == QLatin1String("ERRDEMO"))
        result = NotGeneratedError;
    // An answer without a user name is no account.
    else if (reply.Parameters() < 1 || answer.isEmpty())
        result = NotGeneratedError;
    else
        username = answer;
    OpenDemoAccountResultRecieved.raise(result, username);
    // The listener sees the result first; the session then ends logged off, with no relogin.
    Disconnect(false);
}

} // namespace qdc
