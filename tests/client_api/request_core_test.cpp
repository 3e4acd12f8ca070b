// The request core every request method shares: fifty parameters, one hand-on per call, the
// text forms, declared results that are never set, and a request without a relay.

#include "tests/client_api/api_session.h"

#include "client_api/protocol/client_server.h"
#include "platform/fault.h"
#include "platform/variants.h"
#include "tests/support/request_recorder.h"
#include "trading/infrastructure/tokens_enum.h"

#include <locale>

using orbiton::CClientServer;
using testsupport::RequestRecorder;

namespace {

const QString NS = QStringLiteral("!&NS&!");

class RequestCoreTest : public ::testing::Test
{
protected:
    // The recorder becomes the relay before any test body runs, so each request is handed to it
    // instead of to a connection.
    RequestCoreTest() { api.SetEventManager(recorder.eventManager()); }

    RequestRecorder recorder;
    CClientServer api;
};

TEST_F(RequestCoreTest, OneHandOnPerCallWithAllFiftyParametersAndNothingReturned)
{
    // These calls return false or an invalid variant: their declared results are never set.
    EXPECT_FALSE(api.GetAccComplementData(12, 34));
    EXPECT_FALSE(api.CloseHedge(1, 2, 3, 4, 1, 1.5, kestro::DEALER_USER_TYPE, 9));
    EXPECT_FALSE(api.NewOrder(1, 2, 3, kestro::BuyType, 1, 1.2, 100, 5, "t", "q", "tag", "note").isValid());
    EXPECT_FALSE(api.TimerExpired(1, 2, 3).isValid());
    ASSERT_EQ(recorder.count(), 4);
    for (const auto &request : recorder.requests())
        EXPECT_EQ(request.params.size(), 50) << request.token;
    EXPECT_EQ(recorder.requests()[0].token, kestro::GET_ACCOUNT_COMPLEMENT_DATA_TOKEN);
    EXPECT_EQ(recorder.requests()[1].token, kestro::CLOSE_HEDGE_TOKEN);
}

TEST_F(RequestCoreTest, WithoutARelayARequestFaultsAndSendsNothing)
{
    // SetEventManager is never called on this object, so it has no relay.
    CClientServer unregistered;
    try {
        unregistered.GetVariables("CLIENTAPI", 12);
        FAIL() << "no fault";
    } catch (const platform::Fault &f) {
        EXPECT_EQ(f.kind(), platform::FaultKind::Object);
    }
    // A later relay is taken, and a second one replaces the first.
    unregistered.SetEventManager(recorder.eventManager());
    RequestRecorder second;
    unregistered.SetEventManager(second.eventManager());
    // Only the second recorder sees the request, so setting a relay again replaces the first.
    unregistered.StartMarket();
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_EQ(second.count(), 1);
}

// A decimal comma in the program's global C++ locale.
struct CommaDecimal : std::numpunct<char>
{
    // With a comma decimal point, a dot separator and groups of three, any text built through the
    // global locale would show "0,1" or "1.500".
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

class GlobalLocale
{
public:
    // std::locale::global returns the locale it replaces; the destructor puts it back so later
    // tests run under the old locale.
    explicit GlobalLocale(const std::locale &locale) : m_previous(std::locale::global(locale)) {}
    ~GlobalLocale() { std::locale::global(m_previous); }

private:
    std::locale m_previous;
};

// Each text form, seen at a parameter position of a request that uses it.
TEST_F(RequestCoreTest, TextFormsTable)
{
    using Send = std::function<void(CClientServer &)>;
    const struct
    {
        const char *form;
        Send send;
        // This position counts from 1; check reads index position - 1.
        int position;
        QString text;
    } cases[] = {
        {"plain", [](CClientServer &a) { a.GetClients(5); }, 1, "5"},
        {"plain negative", [](CClientServer &a) { a.GetClients(-1); }, 1, "-1"},
        {"plain zero", [](CClientServer &a) { a.GetClients(0); }, 1, "0"},
        {"plain 32-bit low", [](CClientServer &a) { a.GetClients(-2147483647 - 1); }, 1, "-2147483648"},
        {"sign place", [](CClientServer &a) { a.GetAccSummaries(5, 0); }, 1, " 5"},
        {"sign place zero", [](CClientServer &a) { a.GetAccSummaries(0, 0); }, 1, " 0"},
        {"sign place negative", [](CClientServer &a) { a.GetAccSummaries(-3, 0); }, 1, "-3"},
        {"real", [](CClientServer &a) { a.ClientAcceptOrder(1, 2, 3, 0.1, 4); }, 4, "0.1"},
        {"real whole", [](CClientServer &a) { a.ClientAcceptOrder(1, 2, 3, 2, 4); }, 4, "2"},
        {"real thousands", [](CClientServer &a) { a.ClientAcceptOrder(1, 2, 3, 1500, 4); }, 4, "1500"},
        {"real 15 digits", [](CClientServer &a) { a.ClientAcceptOrder(1, 2, 3, 1.0 / 3, 4); }, 4, "0.333333333333333"},
        {"real negative", [](CClientServer &a) { a.ClientAcceptOrder(1, 2, 3, -1.25, 4); }, 4, "-1.25"},
        {"flag true", [](CClientServer &a) { a.AddDeliveryItems(1, "i", "l", "n", "d", "w", true); }, 7, "1"},
        {"flag false", [](CClientServer &a) { a.AddDeliveryItems(1, "i", "l", "n", "d", "w", false); }, 7, "0"},
        {"value number",
         [](CClientServer &a) { a.NewSLTPOrder(1, 2, 3, 4, 1, 1.2345, QVariant(), kestro::CLIENT_USER_TYPE, 5, "", "", ""); },
         6, "1.2345"},
        {"value whole number",
         [](CClientServer &a) { a.NewSLTPOrder(1, 2, 3, 4, 1, 7, QVariant(), kestro::CLIENT_USER_TYPE, 5, "", "", ""); },
         6, "7"},
        {"value text",
         [](CClientServer &a) { a.NewSLTPOrder(1, 2, 3, 4, 1, " 1,5 x", QVariant(), kestro::CLIENT_USER_TYPE, 5, "", "", ""); },
         6, " 1,5 x"},
        {"value empty",
         [](CClientServer &a) { a.NewSLTPOrder(1, 2, 3, 4, 1, 1.5, QVariant(), kestro::CLIENT_USER_TYPE, 5, "", "", ""); },
         7, ""},
        {"rounded half down to even",
         [](CClientServer &a) { a.NewOrder(1, 2, 3, kestro::BuyType, 1, 1, 0.125, 5, "", "", "", ""); }, 8, "0.12"},
        {"rounded half up to even",
         [](CClientServer &a) { a.NewOrder(1, 2, 3, kestro::BuyType, 1, 1, 0.375, 5, "", "", "", ""); }, 8, "0.38"},
        {"rounded whole", [](CClientServer &a) { a.NewOrder(1, 2, 3, kestro::BuyType, 1, 1, 2500, 5, "", "", "", ""); },
         8, "2500"},
        {"rounded negative",
         [](CClientServer &a) { a.NewOrder(1, 2, 3, kestro::BuyType, 1, 1, -0.125, 5, "", "", "", ""); }, 8, "-0.12"},
        {"text unchanged", [](CClientServer &a) { a.GetPrivs(1, "  a, b  "); }, 2, "  a, b  "},
    };
    // The recorder is cleared before each case, so last() is that case's single request. value()
    // gives an empty string past the end.
    const auto check = [&](const char *locale) {
        for (const auto &c : cases) {
            recorder.clear();
            c.send(api);
            ASSERT_EQ(recorder.count(), 1) << c.form;
            EXPECT_EQ(recorder.last().params.value(c.position - 1), c.text) << c.form << " under " << locale;
        }
    };
    check("the C locale");
    // Every case runs again under the comma locale and must give the same texts.
    GlobalLocale comma(std::locale(std::locale::classic(), new CommaDecimal));
    check("a decimal-comma locale");
}

TEST_F(RequestCoreTest, ANullValueFaultsBeforeAnythingIsSent)
{
    // platform::nullVariant() differs from an empty QVariant(): a null price faults, and the next
    // line shows it happens before any hand-on.
    EXPECT_THROW(api.NewLimitOrder(1, 2, 3, 1, 1.5, kestro::BuyStopType, platform::nullVariant(), QVariant(),
                                   kestro::CLIENT_USER_TYPE, 5, "", "", "", ""),
                 platform::Fault);
    EXPECT_THROW(api.UpdateSLTPOrder(1, 2, 3, 4, 1, QVariant(), platform::nullVariant(), kestro::CLIENT_USER_TYPE, 5,
                                     "", "", ""),
                 platform::Fault);
    EXPECT_EQ(recorder.count(), 0);
}

// Over a real session: the request is queued (and, with nothing outstanding, on the wire)
// when the method returns; a second one waits in the queue behind it.
class RequestOverSessionTest : public apitest::ApiSessionTest
{
};

TEST_F(RequestOverSessionTest, TheRequestIsQueuedWhenTheMethodReturns)
{
    logIn();
    api->GetVariables("CLIENTAPI", 12);
    ASSERT_EQ(conn->sent.size(), 1);
    EXPECT_EQ(wire.TokenID(conn->sent[0]), kestro::GET_VARIABLES_TOKEN);
    api->GetPrivs(12, "CLIENT");
    // The first request is still waiting for its result, so the second stays queued.
    EXPECT_EQ(conn->sent.size(), 1); // behind the outstanding one
    // The server's result ends the outstanding request, and the queued one goes out.
    serverSends(qdg::RESULT_TOKEN, {"v", "g", "t"});
    ASSERT_EQ(conn->sent.size(), 2);
    EXPECT_EQ(wire.TokenID(conn->sent[1]), kestro::GET_PRIVS_TOKEN);
    // chopped(3) strips the trailing "+3!" before the second parameter is read.
    EXPECT_EQ(wire.ParameterValue(conn->sent[1].chopped(3), 2), "CLIENT"); // without "+3!"
}

// A parameter holding a framing marker is refused by the session's request building: the
// caller gets the fault, nothing is queued or sent, and the session goes on.
TEST_F(RequestOverSessionTest, AFramingMarkerInATextReachesTheCallerAsAFault)
{
    logIn();
    try {
        // The TransTag text contains "G)_", which the session's request building refuses.
        api->NewOrder(1, 2, 3, kestro::BuyType, 1, 1.1, 100, 12, "t", "q", "tag G)_ 5", "note");
        FAIL() << "no fault";
    } catch (const platform::Fault &f) {
        EXPECT_EQ(f.kind(), platform::FaultKind::InvalidArgument);
        EXPECT_TRUE(f.message().contains("11")) << f.what(); // the position of TransTag
    }
    EXPECT_TRUE(conn->sent.isEmpty());
    // The refused request left nothing in the queue, so StartMarket is sent at once instead of
    // waiting.
    api->StartMarket(); // the queue was empty: this one goes out at once
    ASSERT_EQ(conn->sent.size(), 1);
    EXPECT_EQ(wire.TokenID(conn->sent[0]), kestro::START_MARKET_TOKEN);
}

} // namespace
