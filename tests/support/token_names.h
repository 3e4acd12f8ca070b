#pragma once
// Token names for test scripts and messages: the low-level names (LOGIN_TOKEN ...), a table's
// public descriptions for application tokens, or plain numbers.

#include "general/itokens.h"

#include <QString>
#include <optional>

namespace testsupport {

// The id a name stands for: a decimal number, a low-level token name, or the public description
// of an application token (ids 100 to 1023) of tokens; nothing when none matches.
std::optional<qint16> tokenIdOfName(const QString &name, const qdg::ITokens &tokens);
// The name of an id: low-level name, else the table's public description, else the number.
QString tokenName(qint16 id, const qdg::ITokens &tokens);

// A table for hand-run servers and scripts: application token N travels as "APP<N>" and is
// named "APP<N>"; every other text is unknown to it (so the framing tries its built-in strings).
class NumberedTokens : public qdg::ITokens
{
public:
    qint16 TokenID(const QString &tokenDesc) const override;
    QString TokenPublicDescription(qint16 tokenId) const override;
    QString TokenDescription(qint16 tokenId) const override;
};

} // namespace testsupport
