/*
 * Splits one comma-separated text into groups of nine values, one group per entry. Most fields are
 * read strictly, but the last two are read by their leading number, and the price offset is
 * rounded to 16 bits.
 */
#include "trading/model/client_parameter_list.h"

#include "platform/fault.h"
#include "platform/numbers.h"

#include <QStringList>

namespace kestro {

QList<ClientParameterEntry> splitClientParameterList(const QString &list)
{
    QList<ClientParameterEntry> entries;
    // Text that is only whitespace gives an empty list.
    if (list.trimmed().isEmpty())
        return entries;
    constexpr qsizetype GroupSize = 9;
    const QStringList pieces = list.split(u',');
    // For example, 18 values give two entries, while 10 values raise the fault. A trailing comma
    // adds one empty value to the count.
    if (pieces.size() % GroupSize != 0)
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("Client-parameter list of %1 values").arg(pieces.size()));
    entries.reserve(pieces.size() / GroupSize);
    for (qsizetype k = 0; k < pieces.size(); k += GroupSize) {
        ClientParameterEntry e;
        e.symbolId = platform::toInt32(pieces[k]);
        e.spread = pieces[k + 1];
        e.sourcePlus = platform::toInt16(pieces[k + 2]);
        e.limitOffset = platform::toDouble(pieces[k + 3]);
        e.stopOffset = platform::toDouble(pieces[k + 4]);
        e.commission = platform::toDouble(pieces[k + 5]);
        e.maxLots = platform::toDouble(pieces[k + 6]);
        // Min lots and price offset are read from the number at the start of their text, not by
        // the strict parse used for the fields before them.
        e.minLots = platform::leadingNumber(pieces[k + 7]);
        e.priceOffset = platform::roundToInt16(platform::leadingNumber(pieces[k + 8]));
        entries.append(e);
    }
    return entries;
}

} // namespace kestro
