// Arbitrary bytes through the stream splitter and every message reader. Checks that any cut
// of the stream gives the same messages and that an accepted request reads back as written.

#include "general/framing.h"
#include "general/process.h"
#include "platform/fault.h"
#include "tests/general/sample_tokens.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// Aborts rather than asserting, so the check also holds in release fuzz builds and the fuzzer
// keeps the input as a crash.
void check(bool ok)
{
    if (!ok)
        std::abort();
}

// One receiver splits every receipt in turn, so a message cut across two receipts is joined; the
// result is the complete messages in order.
QStringList splitAll(qdg::CProcess &receiver, const QStringList &receipts)
{
    QStringList messages;
    QStringList rows;
    for (const QString &receipt : receipts) {
        const qint32 n = receiver.SplitBuffer(receipt, rows);
        // Each receipt must leave its n complete messages plus one trailing row, which must be
        // empty.
        check(rows.size() == n + 1 && rows.last().isEmpty());
        messages += rows.mid(0, n);
    }
    return messages;
}

void readEverything(qdg::CProcess &parser, const QString &message)
{
    namespace framing = qdg::framing;
    try {
        parser.DefineProcessByCommand(1, message);
    } catch (const platform::Fault &) {
        return; // a session id beyond 32 bits or too many parameters: a clear error
    }
    const qint16 count = parser.Parameters();
    check(parser.TokenID() != 0 || count == 0);
    // Reads one parameter past the count to probe the out-of-range path, capped at 64 reads; with
    // 3 parameters, indexes 1 to 4 are read.
    const int last = std::min(int(count) + 1, 64);
    for (int i = 1; i <= last; ++i) {
        const QString value = parser.ParameterValue(qint16(i));
        // Within the count, a value must match the framing helper's reading or be the invalid
        // marker.
        if (i <= count)
            check(value == framing::parameterValue(message, i) || value == framing::InvalidParameter);
        parser.DifineRow(value);
        for (qint16 c = 1; c <= parser.RowCellsCount() && c < 8; ++c)
            (void)parser.RowCell(c);
    }
    (void)framing::tokenPart(message);
    (void)parser.ProcessDescription();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The low bit of the first byte picks the token sample; the whole byte also picks the cut
    // below.
    const auto tokens = std::make_shared<testsupport::SampleTokens>(data[0] & 1);
    const QString stream = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    // The cut lies in 0 to the stream length: a first byte of 10 and 4 characters give 10 % 5 = 0,
    // so the first piece is empty.
    const qsizetype cut = stream.isEmpty() ? 0 : data[0] % (stream.size() + 1);

    qdg::CProcess whole;
    qdg::CProcess pieces;
    qdg::CProcess parser;
    for (qdg::CProcess *p : {&whole, &pieces, &parser})
        p->SetTokens(tokens);
    parser.SetSystemLogLevel(5);

    const QStringList messages = splitAll(whole, {stream});
    check(splitAll(pieces, {stream.left(cut), stream.mid(cut)}) == messages);

    for (const QString &message : messages) {
        readEverything(parser, message);
        // Whatever a request accepts reads back unchanged.
        const QStringList params = message.split(u',');
        try {
            // Both the request and the written copy below take the same slice of at most
            // MaxParameters values.
            parser.DefineRequestByToken(7, 1, tokens->Prices, params.mid(0, qdg::CProcess::MaxParameters));
        } catch (const platform::Fault &) {
            continue; // a value holding a marker is refused
        }
        qdg::CDataProtocol protocol;
        protocol.SetSID(7);
        protocol.SetTokens(tokens);
        // The written request must split into exactly one message that reads back with session id
        // 7, the same token and each parameter unchanged.
        const QString text = protocol.Request(tokens->Prices, params.mid(0, qdg::CProcess::MaxParameters));
        QStringList rows;
        check(protocol.SplitBuffer(text, rows) == 1);
        parser.DefineProcessByCommand(1, rows[0]);
        check(parser.TokenID() == tokens->Prices && parser.CommandSID() == 7);
        for (qint16 i = 1; i <= parser.Parameters(); ++i)
            check(parser.ParameterValue(i) == params[i - 1]);
    }
    return 0;
}
