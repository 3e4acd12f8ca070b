/*
 * Default answers of the token table base: no id for any string and no text for any id.
 */
#include "general/itokens.h"

namespace qdg {

ITokens::~ITokens() = default;

qint16 ITokens::TokenID(const QString &) const
{
    return 0;
}

QString ITokens::TokenPublicDescription(qint16) const
{
    return {};
}

QString ITokens::TokenDescription(qint16) const
{
    return {};
}

} // namespace qdg
