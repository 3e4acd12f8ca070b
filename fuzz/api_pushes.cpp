// Server pushes through the client API's push decoder: a logged-on data client on a connection
// of its own gets arbitrary tokens with arbitrary parameters. A malformed push may only fault
// back into the session, which drops the connection and logs in again; nothing may crash.
//
// Input: pushes separated by 0xFF bytes; in each, the first byte picks the token and the rest
// holds the parameters, separated by line feeds.

#include "client_api/protocol/data_client.h"
#include "client_api/protocol/security.h"
#include "fuzz/loop_runtime.h"
#include "general/low_level_tokens.h"
#include "platform/fault.h"
#include "trading/infrastructure/tokens.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

// The pushed tokens, tokens without a decoder, and the session's own low-level ones.
constexpr qint16 kTokens[] = {243, 276, 253, 254, 255, 257, 256, 248, 265, 250, 245, 259, 260,
                              268, 11,  10,  112, 14,  249, 9,   0,   13,  12,  102, 350};

QString message(const kestro::CTokens &tokens, qint16 token, const QStringList &params)
{
    QString text = tokens.TokenDescription(token) + QStringLiteral("s?<");
    for (const QString &p : params)
        text += QStringLiteral("G)_") + p;
    return text + QStringLiteral("+3!");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzsupport::LoopConnection *connection = nullptr;
    const kestro::CTokens tokens;
    orbiton::CDataClient dc(fuzzsupport::loopRuntime(connection));
    dc.SecurityRef = std::make_shared<orbiton::CSecurity>();
    dc.SecurityRef->UserHasThesePrivs(QStringLiteral("58,115"));
    dc.SetServerAddress(QStringLiteral("127.0.0.1"));
    dc.SetFirstIP(QStringLiteral("127.0.0.1"));
    const auto logIn = [&] {
        if (connection->state() != platform::StateConnected)
            connection->connectTo(QString(), 0);
        connection->deliver(message(tokens, qdg::RESULT_TOKEN, {"OK", "7", "12", "0"}));
    };
    dc.Login();
    logIn();

    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &record : input.split(char(0xFF))) {
        if (record.isEmpty())
            continue;
        const qint16 token = kTokens[std::uint8_t(record[0]) % std::size(kTokens)];
        const QStringList params = QString::fromLatin1(record.mid(1)).split(QLatin1Char('\n'));
        try {
            connection->deliver(message(tokens, token, params));
        } catch (const platform::Fault &) {
            // the only kind of failure that may leave the decoder
        }
        if (!dc.LogedOn()) {
            if (dc.LoginUser() == -200) // a re-route back to the first address ended it
                dc.Login();
            logIn();
        }
    }
    return 0;
}
