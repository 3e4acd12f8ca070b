#pragma once
// The trading library's own TCP client: connect attempts until the server answers, a reconnect
// after a loss, a watchdog fed by any received data, the split of the received stream into
// protocol messages, a send queue emptied one text per 10 ms tick, connecting through an HTTP,
// SOCKS4 or SOCKS5 proxy, and proxy tests through a proxy tester.

#include "trading/infrastructure/data_protocol.h"
#include "trading/infrastructure/proxy_tester.h"
#include "trading/infrastructure/queue.h"
#include "trading/infrastructure/safe_object.h"

#include "platform/event.h"
#include "platform/runtime.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace kestro {

enum TCPServerTypeEnum : qint32 {
    DisconnectWhenNoHandshakMsgType = 1,
    NoDisconnectWhenNoHandshakMsgType = 2,
};

enum TCPClientStatusType : qint32 {
    STATUS_CONNECTED = 0,
    STATUS_DISCONNECTED = 1,
};

enum ProxyTypeEnum : qint32 {
    HTTPProxy = 0,
    Socks4Proxy = 1,
    Socks5Proxy = 2,
};

enum ProxyTestResultEnum : qint32 {
    TestingMode = 1,
    ProxyWorks = 2,
    ProxyNotWork = 3,
};

class CTcpClient : public ISafeObject
{
public:
    // The web site a proxy test tries to reach through the proxy.
    static inline const QString ProxyTestHost = QStringLiteral("www.example.com:443");
    static constexpr int SendIntervalMsecs = 10;
    static constexpr int ProxyTestIntervalMsecs = 100;

    // With our own proxy tester.
    explicit CTcpClient(const platform::Runtime &runtime);
    // With the given proxy tester; none means proxy tests are unavailable (TestProxy faults).
    CTcpClient(const platform::Runtime &runtime, std::unique_ptr<IProxyTester> proxyLibrary);
    ~CTcpClient() override;
    CTcpClient(const CTcpClient &) = delete;
    CTcpClient &operator=(const CTcpClient &) = delete;

    // Restarts the connect attempts with one attempt at once.
    void Connect();
    // Queues a text; it leaves at once when the socket is free, else one text per tick.
    void Send(const QString &txt);
    // Closes the socket; the loss is reported later by state(STATUS_DISCONNECTED).
    void Disconnect(bool vRelogin);
    // A sign of life: the watchdog starts its interval again.
    void HandshakeMsgRecieved();
    TCPClientStatusType status() const;
    double ServerPort() const { return m_serverPort; }
    // Values below 1 are ignored.
    void SetServerPort(double port);
    QString ServerAddress() const { return m_serverAddress; }
    void SetServerAddress(const QString &address) { m_serverAddress = address; }
    qint32 proxyPort() const;
    void SetProxyPort(qint32 port) { m_proxyPort = port; }
    bool ProxyEnabled() const { return m_proxyEnabled; }
    void SetProxyEnabled(bool on) { m_proxyEnabled = on; }
    QString proxyAddress() const { return m_proxyAddress; }
    void SetProxyAddress(const QString &address) { m_proxyAddress = address; }
    QString ProxyUsername() const { return m_proxyUsername; }
    void SetProxyUsername(const QString &user) { m_proxyUsername = user; }
    ProxyTypeEnum ProxyType() const { return m_proxyType; }
    void SetProxyType(ProxyTypeEnum type) { m_proxyType = type; }
    QString ProxyPassword() const { return m_proxyPassword; }
    void SetProxyPassword(const QString &password) { m_proxyPassword = password; }
    bool Blocked() const;
    TCPServerTypeEnum ServerType() const { return m_serverType; }
    void SetServerType(TCPServerTypeEnum type) { m_serverType = type; }
    // The watchdog interval in milliseconds.
    qint32 HandshakeMsgTimer() const;
    void SetHandshakeMsgTimer(qint32 msec);
    bool AutoReloginOption() const { return m_autoReloginOption; }
    void SetAutoReloginOption(bool on);
    // The connection is down and being re-opened.
    bool isConnecting() const;
    // Starts a test of a proxy; the outcome arrives as ProxyTestResult. A fault when no proxy
    // tester is available.
    void TestProxy(const QString &proxyAddress, qint32 proxyPort, const QString &Username, const QString &Password,
                   ProxyTypeEnum ProxyType);
    // The socket, shared with the message objects that write to it.
    const std::shared_ptr<platform::ISocketConnection> &Child() const { return m_oTCP; }

    // Stops every timer and test and closes the socket; a second run does nothing.
    void Deallocate() override;

    platform::Event<TCPClientStatusType & /*currentStatus*/> state;
    // One complete protocol message, without its terminator.
    platform::Event<QString & /*rData*/> Receive;
    // A queued text met a connection that is down and was dropped.
    platform::Event<> NotConnected;
    platform::Event<ProxyTestResultEnum & /*result*/, QString & /*ErrorMsg*/> ProxyTestResult;
    // Lengths in characters.
    platform::Event<qint32 & /*Bytes*/> ReceivedData;
    platform::Event<qint32 & /*Bytes*/> SentData;

private:
    void connectAttempt();
    void onSocketState();
    void onSocketReceive();
    void onSendTick();
    void onProxyTestTick();
    void raiseProxyTestResult(ProxyTestResultEnum result, QString message);
    IProxyTester &proxyLibrary() const;

    bool m_bLossReported = true;
    TCPServerTypeEnum m_serverType = DisconnectWhenNoHandshakMsgType;
    double m_serverPort = 4500;
    QString m_serverAddress;
    std::unique_ptr<IProxyTester> m_lProxyLibrary;
    qint32 m_lProxyHandle = 0;
    bool m_proxyEnabled = false;
    double m_proxyPort = 0;
    QString m_proxyAddress;
    QString m_proxyUsername;
    QString m_proxyPassword;
    ProxyTypeEnum m_proxyType = HTTPProxy;
    CDataProtocol m_oDataProtocol;
    bool m_autoReloginOption = true;
    bool m_bReloginPending = true;
    CQueue m_oSendQueue;
    std::shared_ptr<platform::ISocketConnection> m_oTCP;
    std::unique_ptr<platform::ITimer> m_oConnectTimer;
    std::unique_ptr<platform::ITimer> m_oHandshakeMsgTimer;
    std::unique_ptr<platform::ITimer> m_oSendTimer;
    std::unique_ptr<platform::ITimer> m_oProxyTestTimer;
    bool m_deallocated = false;
    bool m_inSendTick = false;
    // Lets a handler notice that a listener destroyed this object.
    std::shared_ptr<char> m_life = std::make_shared<char>();
    // The row list of the last receipt, kept so that its strings' buffers serve the next one.
    QStringList m_rows;
};

} // namespace kestro
