// The token table plugged into the general library's framing, as the session uses it.

#include "trading/infrastructure/tokens.h"

#include "general/protocol.h"

#include "test_helpers.h"

using namespace kestro;

TEST(TokensInGeneralFraming, ApplicationTokenRoundTrip)
{
    qdg::CDataProtocol general;
    general.SetTokens(std::make_shared<CTokens>());
    general.SetSID(12);
    const QString sent = general.Request(GET_VARIABLES_TOKEN, {"a", "b"});
    EXPECT_TRUE(sent.startsWith(CTokens().TokenDescription(GET_VARIABLES_TOKEN) + "s?<12&h,"));

    QStringList rows;
    ASSERT_EQ(general.SplitBuffer(sent, rows), 1);
    EXPECT_EQ(general.TokenID(rows[0]), GET_VARIABLES_TOKEN);
    EXPECT_EQ(general.RequestSID(rows[0]), 12);
    EXPECT_EQ(general.ParameterValue(rows[0], 1), "a");
    EXPECT_EQ(general.ParameterValue(rows[0], 2), "b");
    EXPECT_EQ(general.TokenPublicDesc(GET_VARIABLES_TOKEN), "Requesting general variables");
}

TEST(TokensInGeneralFraming, LowLevelAndDemoStringsTakeTheTableIds)
{
    qdg::CDataProtocol general;
    general.SetTokens(std::make_shared<CTokens>());
    for (qint16 id = 1; id <= 14; ++id)
        EXPECT_EQ(general.TokenID(general.Response(id, {})), id) << id;
    // The general library writes the demo-account request under its own id 15.
    EXPECT_EQ(general.TokenID(general.Request(15, {})), GENERATE_DEMO_ACCOUNT);
    EXPECT_EQ(general.TokenID(general.Response(UNDEFINED, {})), 0);
    // Ids beyond the table fall back to the UNDEFINED string.
    EXPECT_EQ(general.TokenStringOfId(400), CTokens().TokenDescription(UNDEFINED));
}
