/*
 * Maps the sixteen built-in token ids to their wire strings, held in a fixed array indexed by id.
 * Lookups reject any text whose length is not 26 and then compare in id order, so the lowest
 * matching id wins; the two lookups differ only in whether the UNDEFINED string at id 0 may match.
 */
#include "general/low_level_tokens.h"

#include <array>

namespace qdg::lowlevel {

namespace {

// Backslashes and backticks are ordinary characters of these strings, hence the raw literals.
constexpr std::array<QStringView, TokenCount> wireStrings = {
    uR"(FM5WL\oA;:.O4T@nK1]bWe/h2u)",
    uR"(&&fBI++0%_OR4JbcDpb(X_.FD9)",
    uR"(NuRqZG]&c^L.4=f%Ncg=vg\pnE)",
    uR"(+tg^D4//MD*9YkL1oA=d4H5nVA)",
    uR"(m\(;OX^:;E?YZCJ<csR,7nZ?C?)",
    uR"(6K1e(>_-@XsFB2BoE(wIa90Wu`)",
    uR"(LYa6T>1wvWP.At0T@HUj9m(Bjn)",
    uR"(DaCGK3.kCB33ts':!0eAa@!F2v)",
    uR"(ZQ+wY<s&%K_?x[SadXnL^B-D2L)",
    uR"(a+R4O.<bmW[Sq.AiC+78xEIg,O)",
    uR"(<S5m<@g\WMEo!N.X1a[51h.Hm*)",
    uR"(N=f-OxrVgBBYfH?HCg&3ZW''`c)",
    uR"(I@?`9P1Eonfmpr]Cxq-ro!i>RT)",
    uR"(rk/HS2KU(b6!%lcT6^2QXx:YM()",
    uR"(/eC*J5)u1N7itLb8$-8S`L4kfw)",
    uR"($D3+Uv%'D\gQ,ADuNUhd8&F(*I)",
};

constexpr qsizetype WireLength = 26;

qint16 find(QStringView text, qint16 first)
{
    // The length check makes most text that is not a token fail before any character compare.
    if (text.size() != WireLength)
        return -1;
    for (qint16 id = first; id < TokenCount; ++id) {
        // Comparing the first characters skips the full compare for most entries.
        if (wireStrings[id].front() == text.front() && wireStrings[id] == text)
            return id;
    }
    return -1;
}

} // namespace

QStringView wireString(qint16 id)
{
    // Negative ids are rejected too, since they would index outside the array.
    if (id < 0 || id >= TokenCount)
        return {};
    return wireStrings[id];
}

qint16 idOfString(QStringView text)
{
    return find(text, 1);
}

qint16 idOfStringWithUndefined(QStringView text)
{
    const qint16 id = find(text, 1);
    // The UNDEFINED string is tried only after ids 1 to 15 have all failed.
    return id >= 0 ? id : (text == wireStrings[0] ? qint16(0) : qint16(-1));
}

} // namespace qdg::lowlevel
