#pragma once
// CQClient: a thin session client over the trading library's TCP client. It offers the TCP
// client's settings and operations one for one (all but Send), relays its events, and hands
// every received message to its listener as a parsed message object.

#include "trading/infrastructure/process.h"
#include "trading/infrastructure/tcp_client.h"

#include "platform/event.h"
#include "platform/runtime.h"

#include <memory>

namespace kestro {

class CQClient
{
public:
    // The log level at which received messages are parsed.
    static constexpr qint16 ReceiveLogLevel = 5;

    explicit CQClient(const platform::Runtime &runtime);
    // With the given proxy tester for the TCP client (none: proxy tests are unavailable).
    CQClient(const platform::Runtime &runtime, std::unique_ptr<IProxyTester> proxyLibrary);
    ~CQClient();
    CQClient(const CQClient &) = delete;
    CQClient &operator=(const CQClient &) = delete;

    const std::shared_ptr<platform::ISocketConnection> &Child() const { return m_tcp->Child(); }
    TCPClientStatusType status() const { return m_tcp->status(); }
    double ServerPort() const { return m_tcp->ServerPort(); }
    void SetServerPort(double port) { m_tcp->SetServerPort(port); }
    QString ServerAddress() const { return m_tcp->ServerAddress(); }
    void SetServerAddress(const QString &address) { m_tcp->SetServerAddress(address); }
    qint32 proxyPort() const { return m_tcp->proxyPort(); }
    void SetProxyPort(qint32 port) { m_tcp->SetProxyPort(port); }
    bool ProxyEnabled() const { return m_tcp->ProxyEnabled(); }
    void SetProxyEnabled(bool on) { m_tcp->SetProxyEnabled(on); }
    QString proxyAddress() const { return m_tcp->proxyAddress(); }
    void SetProxyAddress(const QString &address) { m_tcp->SetProxyAddress(address); }
    QString ProxyUsername() const { return m_tcp->ProxyUsername(); }
    void SetProxyUsername(const QString &user) { m_tcp->SetProxyUsername(user); }
    ProxyTypeEnum ProxyType() const { return m_tcp->ProxyType(); }
    void SetProxyType(ProxyTypeEnum type) { m_tcp->SetProxyType(type); }
    QString ProxyPassword() const { return m_tcp->ProxyPassword(); }
    void SetProxyPassword(const QString &password) { m_tcp->SetProxyPassword(password); }
    bool Blocked() const { return m_tcp->Blocked(); }
    TCPServerTypeEnum ServerType() const { return m_tcp->ServerType(); }
    void SetServerType(TCPServerTypeEnum type) { m_tcp->SetServerType(type); }
    qint32 HandshakeMsgTimer() const { return m_tcp->HandshakeMsgTimer(); }
    void SetHandshakeMsgTimer(qint32 msec) { m_tcp->SetHandshakeMsgTimer(msec); }
    bool AutoReloginOption() const { return m_tcp->AutoReloginOption(); }
    void SetAutoReloginOption(bool on) { m_tcp->SetAutoReloginOption(on); }
    bool isConnecting() const { return m_tcp->isConnecting(); }
    void TestProxy(const QString &proxyAddress, qint32 proxyPort, const QString &Username, const QString &Password,
                   ProxyTypeEnum ProxyType)
    {
        m_tcp->TestProxy(proxyAddress, proxyPort, Username, Password, ProxyType);
    }
    void HandshakeMsgRecieved() { m_tcp->HandshakeMsgRecieved(); }
    // Kept for the caller; nothing here reads it.
    qint32 sid() const { return m_sid; }
    void SetSid(qint32 sid) { m_sid = sid; }
    void Disconnect(bool vRelogin) { m_tcp->Disconnect(vRelogin); }
    void Connect() { m_tcp->Connect(); }

    platform::Event<TCPClientStatusType & /*currentStatus*/> state;
    // One received message, parsed; each message gets its own object.
    platform::Event<std::shared_ptr<CProcess> & /*Process*/> Receive;
    platform::Event<> NotConnected;
    platform::Event<ProxyTestResultEnum & /*result*/, QString & /*ErrorMsg*/> ProxyTestResult;
    platform::Event<qint32 & /*Bytes*/> ReceivedData;
    platform::Event<qint32 & /*Bytes*/> SentData;

private:
    explicit CQClient(std::unique_ptr<CTcpClient> tcp);
    void onReceive(const QString &text);

    std::unique_ptr<CTcpClient> m_tcp;
    qint32 m_sid = 0;
};

} // namespace kestro
