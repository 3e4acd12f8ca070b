/*
 * Adapts the token table to the framing's ITokens interface by forwarding each call to the
 * CDataProtocol member it owns; TokenID first appends that protocol's TokenEnd() text, then
 * narrows the result to 16 bits.
 */
#include "trading/infrastructure/tokens.h"

namespace kestro {

CTokens::CTokens() = default;
CTokens::~CTokens() = default;

qint16 CTokens::TokenID(const QString &TokenDesc) const
{
    return qint16(m_protocol.TokenID(TokenDesc + m_protocol.TokenEnd()));
}

QString CTokens::TokenPublicDescription(qint16 TokenID) const
{
    return m_protocol.TokenPublicDesc(TokenID);
}

QString CTokens::TokenDescription(qint16 TokenID) const
{
    return m_protocol.TokenDescription(TokenID);
}

} // namespace kestro
