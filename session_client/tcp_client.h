#pragma once
// The one TCP connection of a session: connect attempts until the server answers, a reconnect
// after a loss when asked to, a handshake watchdog, and the split of the received stream into
// protocol messages. It knows nothing of tokens, logins or requests.

#include "platform/event.h"
#include "platform/runtime.h"

#include <QString>
#include <functional>
#include <memory>

namespace qdg {
class CProcess;
namespace framing {
struct ReadMessage;
}
} // namespace qdg

namespace qdc {

class CTcpClient
{
public:
    explicit CTcpClient(const platform::Runtime &runtime);
    ~CTcpClient();
    CTcpClient(const CTcpClient &) = delete;
    CTcpClient &operator=(const CTcpClient &) = delete;

    // Restarts the connect attempts with one attempt at once.
    void Connect();
    // Restarts the connect attempts with the first one a reconnect delay from now, that delay
    // doubled `doublings` times but never beyond MaxFirstDelay; later attempts wait the plain delay.
    void ConnectAfterDelay(int doublings = 0);
    static constexpr int MaxFirstDelay = 60000;
    bool DontAutoDisconnect() const { return m_dontAutoDisconnect; }
    void SetDontAutoDisconnect(bool on);
    // Closes the socket; the loss is reported later by State(1). vRelogin: reconnect after it.
    void Disconnect(bool vRelogin);
    // A handshake row arrived: the watchdog starts its interval again.
    void HandshakeMsgRecieved();
    // Hands on, at once, the messages that have arrived and whose receive event has not been
    // handled yet. A time limit that ran out while this thread was busy elsewhere reads them
    // before it judges the connection silent.
    void ReceiveWaiting();
    // 0 while the socket is connected, else 1.
    int Status() const;
    double ServerPort() const { return m_serverPort; }
    // Values below 1 are ignored.
    void SetServerPort(double port);
    QString ServerAddress() const { return m_serverAddress; }
    void SetServerAddress(const QString &address) { m_serverAddress = address; }
    bool Blocked() const;
    // 1: the handshake watchdog runs while connected; any other value: no watchdog.
    int ServerType() const { return m_serverType; }
    void SetServerType(int type) { m_serverType = type; }
    // The watchdog interval in milliseconds.
    int HandshakeMsgTimer() const;
    void SetHandshakeMsgTimer(int msec);
    bool AutoReloginOption() const { return m_autoReloginOption; }
    void SetAutoReloginOption(bool on);
    // The connection is down and being re-opened.
    bool isConnecting() const;
    // The message object that splits the received stream and keeps its incomplete tail.
    // Not owned; the owner keeps it alive as long as this object.
    void SetProcess(qdg::CProcess *process) { m_process = process; }
    // Reads each complete message where it arrived (the receipt, a view valid while the handler
    // runs), before Receive's listeners, as a listener connected first would. Receive copies the
    // message into a QString only when it has listeners.
    // A handler or listener that brings the next receipt in (by running an event loop) sees its
    // messages handed out first, before the rest of the receipt being handled: the order of a
    // receipt split whole before its first message is handed out.
    using MessageHandler = std::function<void(const qdg::framing::ReadMessage &)>;
    void SetMessageHandler(MessageHandler handler);
    // The socket, shared with the message objects that write to it.
    const std::shared_ptr<platform::ISocketConnection> &Child() const { return m_oTCP; }

    // 0: the connection is up; 1: it was lost.
    platform::Event<int> State;
    // One complete protocol message, without its terminator.
    platform::Event<const QString &> Receive;
    // Declared for listeners; this class never raises it.
    platform::Event<> NotConnected;
    // The watchdog expired and the connection is being dropped.
    platform::Event<> DisconnectNoHandshakeMsg;
    // A received message could not be handled and the connection has been dropped to be opened
    // again: why, in words.
    platform::Event<const QString &> DisconnectBadMsg;

private:
    // Starts a connect, dropping whatever the socket was doing.
    void connectAttempt();
    // The connect timer's attempt, unless the connection is up.
    void retryConnect();
    void onSocketState();
    // Raises State, trapping what the chain above lets out.
    void raiseStateTrapped(int status);
    void onSocketReceive();
    struct Receipt;
    // Hands out the messages of the receipt being read, until a listener ends the connection or
    // destroys this object.
    void handOut(Receipt &receipt, const std::weak_ptr<char> &alive);
    void onWatchdogTick();
    void restartWatchdog();

    // The wait between connect attempts, drawn once per connection.
    int m_reconnectDelay = 0;
    bool m_bLossReported = true;
    int m_serverType = 1;
    double m_serverPort = 4500;
    QString m_serverAddress;
    qdg::CProcess *m_process = nullptr;
    bool m_dontAutoDisconnect = false;
    bool m_autoReloginOption = true;
    bool m_bReloginPending = true;
    std::shared_ptr<platform::ISocketConnection> m_oTCP;
    std::unique_ptr<platform::ITimer> m_oConnectTimer;
    std::unique_ptr<platform::ITimer> m_oHandshakeMsgTimer;
    // Lets the receive loop notice that a listener destroyed this object.
    std::shared_ptr<char> m_life = std::make_shared<char>();
    // Counts the watchdog's starts, so that its tick can tell one made while it ran.
    quint64 m_watchdogStarts = 0;
    // Shared so that a handler that replaces it or destroys this object does not pull it from
    // under the receive loop.
    std::shared_ptr<const MessageHandler> m_messageHandler;
    // The receipt whose messages are being handed out, while onSocketReceive runs.
    Receipt *m_receiving = nullptr;
};

} // namespace qdc
