// The trading library's receive path fed with an arbitrary server stream: the TCP client's
// split of the stream and the session client's parse of each message must never crash or throw
// out of the socket's handler; a message that cannot be parsed may only drop the connection.
//
// Input: the first byte sets how many bytes each receipt holds (1 to 256); the rest is the
// stream the server sends.

#include "fuzz/loop_runtime.h"
#include "platform/runtime.h"
#include "trading/infrastructure/q_client.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    fuzzsupport::LoopConnection *connection = nullptr;
    const platform::Runtime runtime = fuzzsupport::loopRuntime(connection);
    kestro::CQClient client(runtime, nullptr);
    // A listener reads what any message handler reads first.
    client.Receive.connect([](std::shared_ptr<kestro::CProcess> &message) {
        (void)message->TokenID();
        for (qint16 n = 1; n <= 3; ++n)
            (void)message->ParameterValue(n);
    });
    client.SetServerAddress(QStringLiteral("127.0.0.1"));
    client.Connect();

    const std::size_t chunk = std::size_t(data[0]) + 1;
    const char *stream = reinterpret_cast<const char *>(data + 1);
    for (std::size_t at = 0; at < size - 1; at += chunk) {
        connection->deliver(QString::fromLatin1(stream + at, qsizetype(std::min(chunk, size - 1 - at))));
        // A dropped connection comes back.
        if (client.status() != kestro::STATUS_CONNECTED)
            client.Connect();
    }
    return 0;
}
