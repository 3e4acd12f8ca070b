// An account session over the scripted client API: the session is its API object's listener
// for exactly its own life, its end disconnects the API object once with no listener
// left, and symbol views outlive the session that loaded them. Two terminal contexts in one
// process share nothing.

#include "platform/fault.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/frm_main.h"
#include "tests/support/terminal/test_terminal.h"

#include <gtest/gtest.h>

namespace {

using namespace marvane;
using testsupport::FakeClientApi;

FakeClientApi &fakeOf(CClientAPIManager &session) { return dynamic_cast<FakeClientApi &>(session.ClientAPIF()); }

TEST(SessionSeam, OneSessionThroughLoginAndLoad)
{
    testsupport::TestTerminal t;
    auto session = std::make_shared<CClientAPIManager>(t.terminal(), t->makeClientApi());
    FakeClientApi &api = fakeOf(*session);
    api.addSymbol(1, "EURUSD", 1.1, 1.1002);

    // The session is its API object's listener while it lives.
    EXPECT_TRUE(api.listened());

    session->ClientAPIF().SetLoginInfo("ann", "secret", "127.0.0.1", 4000);
    session->ClientAPIF().Login(); // raises WaitingMode and ConnectionState into the session
    api.raise().WaitingMode(orbiton::WaitingMode);
    api.raise().SymbolsLoaded();
    api.raise().AllDataAreLoaded();
    api.raise().SymbolPricesChanged(*api.SymbolByID(1));
    api.raise().OrderTimer(40, 70, kestro::BuyType, 1, *api.SymbolByID(1), 1.1, 1.1005, 0, 5, 5);
    api.raise().ServerRouted("127.0.0.1", "127.0.0.2");

    const auto log = t.apis().log().members(1);
    EXPECT_EQ(log.mid(0, 2), (QStringList{"SetLoginInfo", "Login"}));
    EXPECT_EQ(t.apis().log().entries.front().call.arguments,
              (QVariantList{"ann", "secret", "127.0.0.1", 4000}));
    EXPECT_EQ(t.apis().log().count("Disconnect"), 0);

    session.reset();
    EXPECT_EQ(t.apis().log().count("Disconnect"), 1);
}

TEST(SessionSeam, EndDisconnectsOnceWithNoListenerLeft)
{
    testsupport::TestTerminal t;
    t.apis().prepare = [](FakeClientApi &api) { api.logedOn = true; }; // its Disconnect raises ConnectionState
    {
        CClientAPIManager session(t.terminal(), t->makeClientApi());
        session.PriceChanged(); // a session with its requote dialog ends just as well
    }
    {
        CClientAPIManager session(t.terminal(), t->makeClientApi());
    }
    // The requote dialog made the second API object, an idle one of its own.
    EXPECT_EQ(t.apis().log().count("Disconnect", 1), 1);
    EXPECT_EQ(t.apis().log().count("Disconnect", 2), 0);
    EXPECT_EQ(t.apis().log().count("Disconnect", 3), 1);
    EXPECT_EQ(t.apis().log().listenedAtDisconnect, (std::vector<bool>{false, false}));
}

TEST(SessionSeam, WithoutAnApiObjectThereIsNoSession)
{
    // The program's terminal has no factory yet: it makes no API objects.
    testsupport::FakeRuntime fake;
    testsupport::FakeServices services;
    Terminal bare(fake.runtime(), std::make_shared<const platform::CredentialProtector>(), services.services());
    EXPECT_EQ(bare.makeClientApi(), nullptr);
    try {
        CClientAPIManager session(bare, bare.makeClientApi());
        FAIL() << "a session was made without an API object";
    } catch (const platform::Fault &fault) {
        EXPECT_EQ(fault.kind(), platform::FaultKind::InvalidArgument);
    }
}

TEST(SessionSeam, ReferenceSessionReadsNoneOnceEnded)
{
    testsupport::TestTerminal t;
    auto session = std::make_shared<CClientAPIManager>(t.terminal(), t->makeClientApi());
    t->state().ReferenceSession = session;
    EXPECT_EQ(t->state().ReferenceSession.lock(), session);
    session.reset();
    EXPECT_FALSE(t->state().ReferenceSession.lock());
    EXPECT_EQ(t.apis().log().count("Disconnect"), 1);
}

// As with the real API object, a symbol view dies with its session's API object: the
// terminal's symbol list must not keep it past the session.
TEST(SessionSeam, ASymbolViewEndsWithItsSession)
{
    testsupport::TestTerminal t;
    auto session = std::make_shared<CClientAPIManager>(t.terminal(), t->makeClientApi());
    fakeOf(*session).addSymbol(7, "GBPUSD", 1.25, 1.2502, 4);
    const auto view = session->ClientAPIF().SymbolByID(7);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->Name(), "GBPUSD");
    session.reset();
    EXPECT_THROW((void)view->Name(), platform::Fault);
}

TEST(SessionSeam, TwoContextsShareNothing)
{
    testsupport::TestTerminal one;
    testsupport::TestTerminal two;
    EXPECT_NE(&one->frmMain(), &two->frmMain());
    EXPECT_NE(&one->frmMain().Clients(), &two->frmMain().Clients());
    EXPECT_NE(&one->QuestionBox(), &two->QuestionBox());
    EXPECT_NE(&one->FileProcess(), &two->FileProcess());

    one->state().TerminalGMTOffset = 2;
    one->state().LotDecimals = "2";
    one->state().TerminalSymbols.emplace();
    EXPECT_EQ(two->state().TerminalGMTOffset, 123);
    EXPECT_TRUE(two->state().LotDecimals.isEmpty());
    EXPECT_FALSE(two->state().TerminalSymbols);

    {
        CClientAPIManager session(one.terminal(), one->makeClientApi());
        session.ClientAPIF().Login();
    }
    EXPECT_EQ(one.apis().made(), 1);
    EXPECT_EQ(two.apis().made(), 0);
    EXPECT_TRUE(two.apis().log().entries.empty());
}

} // namespace
