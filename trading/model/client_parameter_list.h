#pragma once
// Reading a client-parameter list: nine comma-separated values per symbol (symbol id, spread,
// source plus, limit offset, stop offset, commission, max lots, min lots, price offset).
// Kept behind this one function so the shared row codec can take its place.

#include <QList>
#include <QString>

namespace kestro {

struct ClientParameterEntry
{
    qint32 symbolId = 0;
    QString spread; // as sent; empty text stays empty
    qint16 sourcePlus = 0;
    double limitOffset = 0;
    double stopOffset = 0;
    double commission = 0;
    double maxLots = 0;
    double minLots = 0;
    qint16 priceOffset = 0;
};

// Blank text gives no entries. A value count that is not a multiple of nine raises a Subscript
// fault; a value read strictly that is no number raises a TypeMismatch fault.
QList<ClientParameterEntry> splitClientParameterList(const QString &list);

} // namespace kestro
