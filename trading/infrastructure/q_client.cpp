/*
 * Wraps a TCP client that it owns. Both public constructors build one and delegate to the private
 * constructor, which connects a handler to each TCP event. Every handler raises the event of the
 * same name unchanged, except Receive: its text is first parsed into a new CProcess at
 * ReceiveLogLevel.
 */
#include "trading/infrastructure/q_client.h"

namespace kestro {

CQClient::CQClient(const platform::Runtime &runtime) : CQClient(std::make_unique<CTcpClient>(runtime)) {}

CQClient::CQClient(const platform::Runtime &runtime, std::unique_ptr<IProxyTester> proxyLibrary)
    : CQClient(std::make_unique<CTcpClient>(runtime, std::move(proxyLibrary)))
{
}

CQClient::CQClient(std::unique_ptr<CTcpClient> tcp) : m_tcp(std::move(tcp))
{
    m_tcp->state.connect([this](TCPClientStatusType &s) { state.raise(s); });
    m_tcp->Receive.connect([this](QString &text) { onReceive(text); });
    m_tcp->NotConnected.connect([this] { NotConnected.raise(); });
    m_tcp->ProxyTestResult.connect([this](ProxyTestResultEnum &r, QString &msg) { ProxyTestResult.raise(r, msg); });
    m_tcp->ReceivedData.connect([this](qint32 &bytes) { ReceivedData.raise(bytes); });
    m_tcp->SentData.connect([this](qint32 &bytes) { SentData.raise(bytes); });
}

CQClient::~CQClient()
{
    // The TCP client is deallocated here, before m_tcp destroys it.
    m_tcp->Deallocate();
}

void CQClient::onReceive(const QString &text)
{
    auto process = std::make_shared<CProcess>();
    process->DefineProcessByCommand(ReceiveLogLevel, text);
    Receive.raise(process);
}

} // namespace kestro
