#pragma once
// The application token table as the general library's framing sees it. The client API creates
// one per session and hands it to the session, which shares it with its message objects.

#include "trading/infrastructure/data_protocol.h"
#include "trading/infrastructure/tokens_enum.h"

#include "general/itokens.h"

namespace kestro {

class CTokens : public qdg::ITokens
{
public:
    CTokens();
    ~CTokens() override;

    // The id of a bare wire string; 0 for an unknown one. Never negative, so the framing never
    // falls back to its built-in strings: the low-level strings resolve to 0-14 here and the
    // demo-account string to 177.
    qint16 TokenID(const QString &TokenDesc) const override;
    // The label of an id, "UNDEFINED" for a number that has none.
    QString TokenPublicDescription(qint16 TokenID) const override;
    // The wire string of an id 0 to 350 (empty for a gap); a Subscript fault for other numbers.
    QString TokenDescription(qint16 TokenID) const override;

private:
    CDataProtocol m_protocol;
};

} // namespace kestro
