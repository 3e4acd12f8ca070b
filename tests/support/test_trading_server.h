#pragma once
// A trading server on the loopback interface for end-to-end tests. It talks the real framing
// over real TCP and plays a ServerScript: it waits for the client messages the script expects,
// sends what it says, answers lost-row requests from its last multi-row result, and stops at the
// first message that differs from the script. One client connection at a time; a new one (a
// reconnect) continues the script where it stands.

#include "general/event_manager.h"
#include "general/itokens.h"
#include "general/process.h"
#include "general/response.h"
#include "platform/event.h"
#include "tests/support/server_script.h"

#include <QStringList>
#include <QTcpServer>

#include <memory>

namespace testsupport {

class TestTradingServer
{
public:
    explicit TestTradingServer(std::shared_ptr<const qdg::ITokens> tokens);
    ~TestTradingServer();
    TestTradingServer(const TestTradingServer &) = delete;
    TestTradingServer &operator=(const TestTradingServer &) = delete;

    // Listens on 127.0.0.1; port 0 lets the system choose. False when that fails.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_listener.serverPort(); }

    // Replaces the script and starts it over. False (and failure() set) on a syntax error.
    bool loadScript(const QString &text);
    bool loadScriptFile(const QString &path);

    // Every step has been played.
    bool finished() const { return m_next >= m_script.steps.size() && m_failure.isEmpty(); }
    // The first mismatch or error, with the script line; empty while all is well.
    QString failure() const { return m_failure; }
    bool stopped() const { return finished() || !m_failure.isEmpty(); }
    // "<< " received and ">> " sent messages, by token name, for failure reports.
    QStringList transcript() const { return m_transcript; }
    int connectionsAccepted() const { return m_accepted; }

    // Raised once when the script has finished or failed.
    platform::Event<> Stopped;

private:
    void OnNewConnection();
    void OnReceived();
    void OnMessage(const QString &command);
    void Play();
    void PlayStep(const ScriptStep &step);
    void Fail(const QString &why);
    void CheckStopped();
    // The token name and parameters, the one at passwordAt (from 0) masked.
    QString Describe(qint16 token, const QStringList &params, qsizetype passwordAt) const;

    std::shared_ptr<const qdg::ITokens> m_tokens;
    QTcpServer m_listener;
    std::shared_ptr<platform::ISocketConnection> m_client;
    qdg::CProcess m_receiver; // splits the client's stream and parses its messages
    qdg::CDataProtocol m_writer;
    std::shared_ptr<qdg::CEventManager> m_events = std::make_shared<qdg::CEventManager>();
    std::unique_ptr<qdg::CResponse> m_lastResult;
    ServerScript m_script;
    qsizetype m_next = 0;
    QString m_failure;
    QStringList m_transcript;
    int m_accepted = 0;
    bool m_stopReported = false;
};

} // namespace testsupport
