/*
 * Maps between token ids and names for tests, trying in turn a plain decimal, the fixed low-level
 * name table indexed by id, and a scan of application ids 100 to 1023 through the given ITokens
 * table. NumberedTokens is an ITokens that writes each application token as APP followed by its
 * number.
 */
#include "tests/support/token_names.h"

#include "general/low_level_tokens.h"

#include <array>

namespace testsupport {

namespace {

// Indexed by low-level id: entry N names token N, for each id below TokenCount.
constexpr std::array<const char *, qdg::lowlevel::TokenCount> LowLevelNames = {
    "UNDEFINED",
    "LOGIN_TOKEN",
    "RESULT_LOST_TOKEN",
    "RESULT_OK_TOKEN",
    "RESULT_TOKEN",
    "ERROR_TOKEN",
    "RESULT_COUNT_TOKEN",
    "NO_ROWS_TOKEN",
    "CONNECT_HANDCHAKE_TOKEN",
    "MESSAGE_TOKEN",
    "SESSION_LOGGED_ON_TOKEN",
    "SESSION_LOGGED_OFF_TOKEN",
    "DISCONNECT_TOKEN",
    "TIME_TOKEN",
    "ROUT_SERVER_TOKEN",
    "GENERATE_DEMO_ACCOUNT",
};

constexpr qint16 FirstApplicationId = 100;
constexpr qint16 LastApplicationId = 1023;

} // namespace

std::optional<qint16> tokenIdOfName(const QString &name, const qdg::ITokens &tokens)
{
    bool isNumber = false;
    const int number = name.toInt(&isNumber);
    // Any decimal from 0 to 32767 is taken as an id even if no table knows it; "-5" goes on to the
    // name searches.
    if (isNumber && number >= 0 && number <= 32767)
        return qint16(number);
    for (qint16 id = 0; id < qdg::lowlevel::TokenCount; ++id) {
        if (name == QLatin1String(LowLevelNames[id]))
            return id;
    }
    // The scan runs from low ids up, so a description shared by two ids yields the lower one.
    for (qint16 id = FirstApplicationId; id <= LastApplicationId; ++id) {
        if (tokens.TokenPublicDescription(id) == name)
            return id;
    }
    return std::nullopt;
}

QString tokenName(qint16 id, const qdg::ITokens &tokens)
{
    if (id >= 0 && id < qdg::lowlevel::TokenCount)
        return QLatin1String(LowLevelNames[id]);
    const QString label = tokens.TokenPublicDescription(id);
    // An id with no description, say 2000, comes back as "2000".
    return label.isEmpty() ? QString::number(id) : label;
}

qint16 NumberedTokens::TokenID(const QString &tokenDesc) const
{
    bool ok = false;
    const int id = tokenDesc.startsWith(QLatin1String("APP")) ? tokenDesc.mid(3).toInt(&ok) : 0;
    // "APP150" gives 150; "APP50", "APPx" and a bare "150" give -1.
    return ok && id >= FirstApplicationId && id <= 32767 ? qint16(id) : qint16(-1);
}

QString NumberedTokens::TokenPublicDescription(qint16 tokenId) const
{
    return QStringLiteral("APP%1").arg(tokenId);
}

QString NumberedTokens::TokenDescription(qint16 tokenId) const
{
    return QStringLiteral("APP%1").arg(tokenId);
}

} // namespace testsupport
