// The receive path read in place against the copying one: the same stream, cut into receipts at
// different random points for each, goes through MessageReader + DefineProcessByMessage and
// through SplitBuffer + DefineProcessByCommand. Both must give the same messages, tokens,
// session ids, parameters and faults.
//
// Input: byte 0 seeds the cuts, byte 1 sets where the stream is cleared once (ClearBuffer on
// both, as a session does on a new connection); the rest is the stream.

#include "general/message_reader.h"
#include "general/process.h"
#include "platform/fault.h"
#include "tests/general/sample_tokens.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// What one message reads as; a fault raised while parsing it stands in for the rest.
struct Reading
{
    QString text;
    qint16 token = 0;
    qint32 sid = 0;
    QStringList parameters;
    QString fault;

    bool operator==(const Reading &) const = default;
};

Reading read(qdg::CProcess &process, const QString &text, const std::function<void()> &define)
{
    Reading reading;
    reading.text = text;
    try {
        define();
        reading.token = process.TokenID();
        reading.sid = process.CommandSID();
        for (qint16 i = 1; i <= process.Parameters(); ++i)
            reading.parameters.append(process.ParameterValue(i));
    } catch (const platform::Fault &fault) {
        reading.fault = platform::Fault::kindName(fault.kind()) + fault.message();
    }
    return reading;
}

// Cuts text into receipts of 1 to 64 characters.
QStringList cut(const QString &text, std::minstd_rand &cuts)
{
    QStringList receipts;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype size = std::min<qsizetype>(text.size() - at, 1 + qsizetype(cuts() % 64));
        receipts.append(text.sliced(at, size));
        at += size;
    }
    return receipts;
}

struct Paths
{
    qdg::CProcess reader;
    qdg::CProcess splitter;
    std::vector<Reading> viewed;
    std::vector<Reading> split;

    Paths()
    {
        const auto tokens = std::make_shared<testsupport::SampleTokens>();
        reader.SetTokens(tokens);
        splitter.SetTokens(tokens);
    }

    void feed(const QString &stream, std::minstd_rand &cuts)
    {
        for (const QString &receipt : cut(stream, cuts)) {
            qdg::framing::MessageReader &in = reader.Reader();
            in.append(receipt);
            qdg::framing::ReadMessage message;
            while (in.next(message)) {
                // The text lies inside the string it names as its holder.
                const QStringView source(*message.source);
                check(message.text.utf16() >= source.utf16()
                      && message.text.utf16() + message.text.size() <= source.utf16() + source.size());
                viewed.push_back(read(reader, message.text.toString(),
                                      [&] { reader.DefineProcessByMessage(1, message); }));
            }
        }
        QStringList rows;
        for (const QString &receipt : cut(stream, cuts)) {
            const qint32 n = splitter.SplitBuffer(receipt, rows);
            for (qint32 i = 0; i < n; ++i)
                split.push_back(read(splitter, rows[i], [&] { splitter.DefineProcessByCommand(1, rows[i]); }));
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    std::minstd_rand cuts(data[0] + 1u);
    const QString stream = QString::fromLatin1(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    const qsizetype clearAt = stream.size() * data[1] / 256;

    // A terminator after each part turns the unfinished tail into a message both must agree on.
    Paths paths;
    paths.feed(stream.first(clearAt) + QStringLiteral("+3!"), cuts);
    paths.reader.ClearBuffer();
    paths.splitter.ClearBuffer();
    paths.feed(stream.sliced(clearAt) + QStringLiteral("+3!"), cuts);

    check(paths.viewed == paths.split);
    check(paths.reader.Reader().pending().isEmpty());
    return 0;
}
