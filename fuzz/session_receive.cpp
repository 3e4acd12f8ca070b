// The session's receive path fed with an arbitrary server stream: framing, token dispatch,
// login replies, one-row and multi-row results and lost-row requests must never crash or throw
// out of the session; a malformed message may only drop the connection for a new login.
//
// Input: the first byte sets how many bytes each receipt holds (1 to 256); the rest is the
// stream the server sends once the session has logged in and asked for a result.

#include "fuzz/loop_connection.h"
#include "general/event_manager.h"
#include "general/itokens.h"
#include "general/low_level_tokens.h"
#include "platform/runtime.h"
#include "session_client/client_server.h"
#include "session_client/session.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

using fuzzing::LoopConnection;
using fuzzing::StillTimer;

// Claims every token and asks again after each result, so rows always have a request to answer.
class EveryToken final : public qdc::IClientServer
{
public:
    void OneRowResultreceived(qint16, qint16, const QStringList &) override { askAgain(); }
    void MultiRowsResultsreceived(qint16, bool, const qdc::ResultRows &, qint32, qint16) override { askAgain(); }
    bool HasThisToken(qint16) override { return true; }
    void SetEventManager(std::shared_ptr<qdg::CEventManager> events) override { m_events = std::move(events); }
    void askAgain() { m_events->RequestFromServer(101, {QStringLiteral("x")}); }

private:
    std::shared_ptr<qdg::CEventManager> m_events;
};

// Low-level tokens only; application token ids have no wire strings.
class NoApplicationTokens final : public qdg::ITokens
{
public:
    qint16 TokenID(const QString &) const override { return -1; }
};

QString wire(qint16 token, const QString &params)
{
    return qdg::lowlevel::wireString(token).toString() + QStringLiteral("s?<") + params + QStringLiteral("+3!");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    LoopConnection *connection = nullptr;
    platform::Runtime runtime = platform::Runtime::system();
    runtime.createTimer = [] { return std::make_unique<StillTimer>(); };
    runtime.createConnection = [&connection] {
        auto made = std::make_unique<LoopConnection>();
        connection = made.get();
        return made;
    };
    qdc::CQDClient session(runtime);
    session.SetTokens(std::make_shared<NoApplicationTokens>());
    auto handler = std::make_shared<EveryToken>();
    session.AddClientServerObject(handler);
    session.SetServerAddress(QStringLiteral("127.0.0.1"));
    session.Login();
    connection->deliver(wire(qdg::RESULT_TOKEN, QStringLiteral("G)_OKG)_7G)_1G)_0")));
    handler->askAgain();

    const std::size_t chunk = std::size_t(data[0]) + 1;
    const char *stream = reinterpret_cast<const char *>(data + 1);
    for (std::size_t at = 0; at < size - 1; at += chunk) {
        connection->deliver(QString::fromLatin1(stream + at, qsizetype(std::min(chunk, size - 1 - at))));
        // A dropped connection comes back, and the session logs in again.
        if (connection->state() != platform::StateConnected)
            connection->connectTo(QString(), 0);
    }
    return 0;
}
