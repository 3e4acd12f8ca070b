#pragma once
// The application token table as the framing sees it: wire string <-> token id.
// The trading library's CTokens implements it; this base answers "unknown" to everything.

#include <QString>
#include <QtGlobal>

namespace qdg {

class ITokens
{
public:
    virtual ~ITokens();
    // The id whose wire string equals desc exactly; 0 when unknown. A negative result says the
    // string is none of the table's, so the framing may try its built-in strings.
    virtual qint16 TokenID(const QString &tokenDesc) const;
    // A short human-readable label.
    virtual QString TokenPublicDescription(qint16 tokenId) const;
    // The wire string of an id (asked only for ids of 100 and more). May throw; the framing
    // then writes the UNDEFINED string.
    virtual QString TokenDescription(qint16 tokenId) const;
};

} // namespace qdg
