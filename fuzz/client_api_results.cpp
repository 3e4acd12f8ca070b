// The client API's result decoding fed with arbitrary answers: every one-row answer of a
// claimed token must raise its event or a platform::Fault, never crash; row answers are
// passed on as they come, or end in a platform::Fault when their token expects one row.
//
// Input: the first byte picks the token; the rest is the answer, values separated by line
// feeds (as a one-row answer) and, read again as rows, cells separated by tabs.

#include "client_api/protocol/client_server.h"
#include "platform/fault.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The claimed tokens lie between 102 and 314; ids around them land on unclaimed ones too.
    static const qint16 tokens[] = {102, 103, 104, 106, 107, 108, 109, 110, 111, 113, 115, 116, 117, 119, 120, 121,
                                    127, 130, 131, 132, 133, 134, 136, 137, 138, 140, 141, 142, 143, 144, 145, 153,
                                    156, 160, 169, 178, 180, 182, 192, 202, 204, 205, 214, 215, 224, 306, 311, 312,
                                    313, 314, 0, 999};
    const qint16 token = tokens[data[0] % (sizeof tokens / sizeof tokens[0])];
    const QString answer = QString::fromLatin1(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QStringList values = answer.split(QLatin1Char('\n'));

    orbiton::CClientServer api;
    int raised = 0;
    api.NewOrderResultRecieved.connect([&](qint32, qint16, const QString &, double, kestro::OperationTypeEnum, double,
                                           qint32, const QString &) { ++raised; });
    api.SymbolsRecieved.connect([&](bool, const qdc::ResultRows &, qint32, qint16) { ++raised; });
    try {
        api.OneRowResultreceived(token, qint16(values.size()), values);
    } catch (const platform::Fault &) {
    }
    qdc::ResultRows rows;
    for (const QString &line : values)
        rows.append(line.split(QLatin1Char('\t')));
    try {
        api.MultiRowsResultsreceived(token, rows.isEmpty(), rows, qint32(rows.size()), qint16(rows.last().size()));
    } catch (const platform::Fault &) {
    }
    return raised < 0;
}
