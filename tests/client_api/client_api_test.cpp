// The API object on fakes: construction and what an idle object does not do, the login values,
// the two progress flags, the load road's handlers raised straight from the data client's
// events, the version gate and the privileges answer of the accounts manager.

#include "client_api/facade/client_api.h"
#include "tests/client_api/api_session.h"
#include "tests/client_api/client_api_probe.h"
#include "tests/client_api/data_client_fixture.h"
#include "tests/client_api/symbols_fixture.h"
#include "tests/support/fake_runtime.h"
#include "tests/support/temp_data_folder.h"
#include "trading/infrastructure/log_file.h"
#include "trading/infrastructure/tokens.h"
#include "trading/infrastructure/tokens_enum.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/clients.h"
#include "trading/model/symbols.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using namespace orbiton;
using testsupport::Notice;

// Every test gets a fresh API object with login values set, and each public event is appended by
// name to events in the order it is raised.
class ClientApiTest : public ::testing::Test
{
protected:
    ClientApiTest()
    {
        api->SetLoginInfo("alice", "s3cret", "trade.example", 4401);
        // The wire is given the token table, and sentOf reads the token names it matches from that
        // same wire.
        wire.SetTokens(tokens);
        // ConnectionState passes its flag by reference, and the listener records True or False.
        api->ConnectionState.connect([this](bool &up) { events << (up ? "ConnectionState(True)" : "ConnectionState(False)"); });
        api->SymbolsLoaded.connect([this] { events << "SymbolsLoaded"; });
        api->AllDataAreLoaded.connect([this] { events << "AllDataAreLoaded"; });
        api->OpenPositionsLoaded.connect([this] { events << "OpenPositionsLoaded"; });
        api->PendingOrdersLoaded.connect([this] { events << "PendingOrdersLoaded"; });
        api->SessionDisconnected.connect([this] { events << "SessionDisconnected"; });
    }

    CDataClient &dc() { return ClientApiProbe::dataClient(*api); }
    CAccountsManager &am() { return ClientApiProbe::accountsManager(*api); }
    qdc::CQDClient &session() { return DataClientProbe::session(dc()); }

    // Logs in as user 12 over the fake connection.
    void logIn()
    {
        // Login opens a fake connection. The test takes the connection created last and marks it
        // connected before the login answer arrives.
        api->Login();
        conn = fake.lastConnection();
        conn->setState(platform::StateConnected);
        // The login answer. The API object reports logged on after it, and later checks read the
        // login user 12 from it.
        apitest::deliverMessage(*conn, wire, qdg::RESULT_TOKEN, {"OK", "7", "12", "20000"});
        ASSERT_TRUE(api->LogedOn());
    }
    // The tokens of the messages sent so far, of those listed, in the order sent.
    QList<qint16> sentOf(const QList<qint16> &listed) const
    {
        // Each sent message is checked against every listed token's prefix and appended once per
        // match. The result keeps the send order and leaves out unlisted tokens.
        QList<qint16> out;
        for (const QString &message : conn->sent)
            for (qint16 token : listed)
                if (message.startsWith(wire.TokenStringOfId(token) + "s?<"))
                    out << token;
        return out;
    }

    testsupport::FakeRuntime fake;
    std::unique_ptr<COrbitonClientAPI> api = std::make_unique<COrbitonClientAPI>(fake.runtime());
    std::shared_ptr<kestro::CTokens> tokens = std::make_shared<kestro::CTokens>();
    qdg::CDataProtocol wire;
    // Null until logIn runs.
    testsupport::FakeConnection *conn = nullptr;
    QStringList events;
};

TEST(ClientApiConstruction, WiresItsPartsAndAnIdleObjectDoesNoIO)
{
    testsupport::TempDataFolder home;
    testsupport::FakeRuntime fake;
    std::vector<std::unique_ptr<COrbitonClientAPI>> idle;
    // Building 500 objects checks that construction alone opens no connection, writes no file and
    // shows no notice.
    for (int i = 0; i < 500; ++i)
        idle.push_back(std::make_unique<COrbitonClientAPI>(fake.runtime()));
    COrbitonClientAPI &api = *idle.front();

    // The log file name, level and enabled state are set by construction, before any login.
    EXPECT_EQ(api.log->FileName(), "c:\\apiqrb.txt");
    EXPECT_EQ(api.log->LogLevel(), 1);
    EXPECT_TRUE(api.log->LogEnabled());
    EXPECT_EQ(ClientApiProbe::dataClient(api).LoginType(), "CLIENTAPI");
    // The data client and the API object share one security object, and the accounts model uses
    // the symbols manager's own symbol list.
    EXPECT_EQ(ClientApiProbe::dataClient(api).SecurityRef, ClientApiProbe::security(api));
    EXPECT_EQ(ClientApiProbe::accountsManager(api).AccountsTransactions()->Symbols(),
              ClientApiProbe::symbolsManager(api).Symbols());
    EXPECT_EQ((QList<qint16>{api.Release(), api.Version(), api.Patch()}), (QList<qint16>{10, 5, 2}));
    EXPECT_FALSE(ClientApiProbe::allDataLoaded(api));
    EXPECT_FALSE(ClientApiProbe::symbolsReceived(api));

    // SetLoginInfo only stores.
    api.SetLoginInfo("alice", "s3cret", "10.0.0.1", 4401);
    // The given address becomes both the first address and the current server address.
    CDataClient &dc = ClientApiProbe::dataClient(api);
    EXPECT_EQ((QStringList{dc.FirstIP(), dc.ServerAddress(), dc.LoginUN(), dc.LoginPW()}),
              (QStringList{"10.0.0.1", "10.0.0.1", "alice", "s3cret"}));
    EXPECT_EQ(dc.ServerPort(), 4401.0);

    for (size_t i = 0; i < fake.connectionCount(); ++i) {
        EXPECT_EQ(fake.connection(i)->connectCalls, 0);
        EXPECT_TRUE(fake.connection(i)->sent.isEmpty());
    }
    // Destroying every object leaves the temporary data folder empty and raises no notice.
    idle.clear();
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_TRUE(fake.notices().empty());
}

TEST_F(ClientApiTest, TheConnectedReportAsksForVariablesAndPrivilegesBeforeItIsPassedOn)
{
    // A request made by a listener of ConnectionState(True) queues behind the two of the road.
    api->ConnectionState.connect([&](bool &up) {
        // A request made from inside the ConnectionState(True) handler.
        if (up)
            dc().ClientServer->StartMarket();
    });
    logIn();
    // Answers the variables and privileges requests. The required version 10,5,2 equals the API's
    // own, so the gate passes.
    apitest::deliverMessage(*conn, wire, qdg::RESULT_TOKEN,
                            {"1,0,10,2,0,30,60,,2", "10:00:00", "10,5,2", "2", "3", "0", "0"});
    apitest::deliverMessage(*conn, wire, qdg::RESULT_TOKEN, {"1,2", "12"});
    // The handler's START_MARKET is sent only after both requests of the load road.
    EXPECT_EQ(sentOf({kestro::GET_VARIABLES_TOKEN, kestro::GET_PRIVS_TOKEN, kestro::START_MARKET_TOKEN}),
              (QList<qint16>{kestro::GET_VARIABLES_TOKEN, kestro::GET_PRIVS_TOKEN, kestro::START_MARKET_TOKEN}));
    // These answers raise only the connected report.
    EXPECT_EQ(events, QStringList{"ConnectionState(True)"});
}

TEST_F(ClientApiTest, ProgressFlagsFollowLoginDisconnectAndTheAnswers)
{
    logIn();
    dc().SymbolsRecieved.raise(true, {}, 0, 0); // an answer without rows counts too
    EXPECT_TRUE(ClientApiProbe::symbolsReceived(*api));
    // Two completion notices arrive; with the symbols answer they raise SymbolsLoaded and then
    // AllDataAreLoaded and set the loaded flag.
    dc().CompDataReceived.raise(0, 10, 101, 0, "", true, false, "");
    dc().CompDataReceived.raise(0, 10, 102, 0, "", true, false, "");
    EXPECT_EQ(events, (QStringList{"ConnectionState(True)", "SymbolsLoaded", "AllDataAreLoaded"}));
    EXPECT_TRUE(ClientApiProbe::allDataLoaded(*api));

    // Disconnect clears only the loaded flag; Login clears both.
    api->Disconnect();
    EXPECT_FALSE(ClientApiProbe::allDataLoaded(*api));
    EXPECT_TRUE(ClientApiProbe::symbolsReceived(*api));
    EXPECT_FALSE(api->LogedOn());
    // Logging in again clears the symbols flag even though no disconnect answer came.
    api->Login();
    EXPECT_FALSE(ClientApiProbe::symbolsReceived(*api));

    // Empty position and order answers are reported as loaded.
    events.clear();
    // Answers with no rows and zero counts.
    dc().OpenPositionsRecieved.raise(true, {}, 0, 0);
    dc().PendingOrdersRecieved.raise(true, {}, 0, 0);
    EXPECT_EQ(events, (QStringList{"OpenPositionsLoaded", "PendingOrdersLoaded"}));
}

TEST_F(ClientApiTest, LosingTheSessionClearsTheLoadedFlagBeforeTheEvent)
{
    logIn();
    dc().CompDataReceived.raise(0, 10, 101, 0, "", true, false, "");
    // Holds the loaded flag as each listener sees it when its event fires.
    QList<bool> loadedAtEvent;
    api->ConnectionState.connect([&](bool &) { loadedAtEvent << ClientApiProbe::allDataLoaded(*api); });
    api->SessionDisconnected.connect([&] { loadedAtEvent << ClientApiProbe::allDataLoaded(*api); });

    // The session is lost first, and the flag must already read false when SessionDisconnected
    // reaches listeners.
    dc().SessionDisconnected.raise();
    // A completion arriving after the loss raises the load events again.
    dc().CompDataReceived.raise(0, 10, 101, 0, "", true, false, "");
    // Even after that completion, the flag reads false when ConnectionState(False) is seen.
    dc().State.raise(false);
    EXPECT_EQ(loadedAtEvent, (QList<bool>{false, false}));
    // Full order: login, first load, session loss, second load, then the disconnected state.
    EXPECT_EQ(events, (QStringList{"ConnectionState(True)", "SymbolsLoaded", "AllDataAreLoaded", "SessionDisconnected",
                                   "SymbolsLoaded", "AllDataAreLoaded", "ConnectionState(False)"}));
}

// The variables answer through the API object: its own version 10.5.2 meets the gate, and the
// server's reply time-out reaches the session only when there is one.
TEST_F(ClientApiTest, TheReplyTimeOutIsCopiedOnlyWhenTheServerGivesOne)
{
    // Each case holds the server's required versions, the globals text, the time-out expected on
    // the session, and the notices expected.
    struct Case
    {
        const char *versions;
        const char *globals;
        qint32 timeout;
        std::vector<Notice> notices;
    };
    const QList<Case> cases = {
        {"10,5,2", "1,0,10,2,0,30,45,,2", 45, {}},
        {"10,5,2", "1,0,10", 300, {}}, // too short to hold a time-out
        {"10,5,3", "1,0,10,2,0,30,45,,2", 300, {{"You have to use Orbiton API version 10.5.3 or more", ""}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.versions + std::string(" ") + c.globals);
        fake.clearNotices();
        // A new API object per case, so an earlier refusal or time-out does not carry over. logIn
        // reuses the fake and picks up its latest connection.
        api = std::make_unique<COrbitonClientAPI>(fake.runtime());
        api->SetLoginInfo("alice", "s3cret", "trade.example", 4401);
        logIn();
        dc().VariablesRecieved.raise(c.globals, "10:00:00", c.versions, 2, 3, 0, false);
        // 300 is the session's time-out when nothing was copied. The short globals text has no
        // seventh field, and a refused version copies nothing.
        EXPECT_EQ(session().ClientTimeoutTimer(), c.timeout);
        EXPECT_EQ(fake.notices(), c.notices);
        // A refused gate shows a notice and also logs the session off.
        EXPECT_EQ(api->LogedOn(), c.notices.empty());
    }
}

TEST_F(ClientApiTest, PrivilegesEmptyTheModelAndLoadTheLoginUsersTree)
{
    logIn();
    // Client 5 is added straight into the model so the privileges answer has something to clear.
    am().AccountsTransactions()->AddNewClient(5, {}, 0, kestro::ClientTypeEnum(1), false, kestro::LiquidationTypeEnum(0),
                                              0, "", "", "", "", "", 1, kestro::CommCalcTypeEnum(0));
    ASSERT_EQ(am().AccountsTransactions()->Clients()->Count(), 1);
    // The answer names tree 99; the user's own id (12) is the tree loaded.
    dc().PrivsRecieved.raise("1,5", 99);
    // The tree loaded is the login user's, 12 from logIn.
    EXPECT_EQ(am().TreePrivID(), 12);
    // The privileges answer empties the client model before the tree is loaded.
    EXPECT_EQ(am().AccountsTransactions()->Clients()->Count(), 0);
    const auto &security = ClientApiProbe::security(*api);
    // With "1,5" the user may open accounts and open or close positions, but may not deposit.
    EXPECT_TRUE(security->UserHasPriv(OpenAccountsPriv));
    EXPECT_TRUE(security->UserHasPriv(OpenClosePositionsPriv));
    EXPECT_FALSE(security->UserHasPriv(DepositPriv));

    // An empty list withdraws the privileges given before.
    dc().PrivsRecieved.raise("", 99);
    EXPECT_FALSE(security->UserHasPriv(OpenAccountsPriv));
}

// The version gate of the accounts manager, called with the server's required version and the
// library's own.
TEST_F(ClientApiTest, TheVersionGateComparesWeightedVersionsAndRefusesWhatItCannotRead)
{
    // versions is the server's required version, and rel, ver and pat are the library's own. shown
    // is the text expected between the words of the notice.
    struct Case
    {
        const char *versions;
        qint16 rel, ver, pat;
        const char *shown; // empty when the gate passes
    };
    // Weights traced: 10.5.2 gives 1000+50+2 = 1052, and 10,4,12 gives 1000+40+12 = 1052, so it
    // passes against 10.5.2 but is refused against 10.5.1 (1051). 9,9,9 gives 999 and passes.
    // 400,0,0 gives 40000, past a qint16's 32767, and is refused, as are a missing, non-numeric or
    // oversized field.
    const QList<Case> cases = {
        {"10,5,2", 10, 5, 2, ""},
        {"10,4,12", 10, 5, 2, ""},  // the same weight, 1052
        {"10,4,12", 10, 5, 1, "10.4.12"},
        {"9,9,9", 10, 5, 2, ""},
        {"10,5", 10, 5, 2, "10.5"},
        {"10,5,x", 10, 5, 2, "10.5.x"},
        {"10,5,99999", 10, 5, 2, "10.5.99999"},
        {"400,0,0", 10, 5, 2, "400.0.0"}, // a weight beyond 16 bits
        {"", 10, 5, 2, ""},                // refused: shows nothing between the words
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.versions);
        fake.clearNotices();
        api = std::make_unique<COrbitonClientAPI>(fake.runtime());
        api->SetLoginInfo("alice", "s3cret", "trade.example", 4401);
        logIn();
        kestro::CGlobalVar &globals = ClientApiProbe::globalVar(*api);
        // Primes the stored values with the markers 7, 45 and "09:00:00", so a refused gate can be
        // seen to leave them untouched.
        globals.SetValues("1,0,7,2,0,30,45,,1");
        am().setChangePriceSeconds(7);
        ClientApiProbe::symbolsManager(*api).setLastTickTime("09:00:00");
        QString refused;
        if (QString(c.versions).isEmpty())
            refused = "You have to use Orbiton API version  or more";
        else if (*c.shown)
            refused = QString("You have to use Orbiton API version ") + c.shown + " or more";

        // Passes a globals text holding 10 and 60, the tick time 10:00:05, GMT offset 2.5, server
        // GMT 3, white label 77 and read-only true.
        am().VariablesRecieved(globals, "1,0,10,2,0,30,60,,3", "10:00:05", c.versions, c.rel, c.ver, c.pat, 2.5, 3,
                               77, true);
        const bool passed = refused.isEmpty();
        const std::vector<Notice> notices = passed ? std::vector<Notice>{} : std::vector<Notice>{{refused, ""}};
        EXPECT_EQ(fake.notices(), notices);
        EXPECT_EQ(api->LogedOn(), passed);
        EXPECT_EQ(dc().LoginUser(), passed ? 12 : -200); // refused: logged off for good
        // On a pass, the third field (10) becomes the price-change timer and the seventh (60) the
        // time-out. On a refusal, the primed 7 and 45 stay.
        EXPECT_EQ(globals.PriceChangedTimer(), passed ? 10 : 7);
        EXPECT_EQ(globals.ClientTimeoutTimer(), passed ? 60 : 45);
        EXPECT_EQ(am().ChangePriceSeconds(), passed ? 10 : 7);
        EXPECT_EQ(ClientApiProbe::symbolsManager(*api).LastTickTime(), passed ? "10:00:05" : "09:00:00");
        // Stored in both cases, and kept by Reset.
        am().Reset();
        // ReadOnlyLogin follows the last argument of the call.
        EXPECT_TRUE(am().ReadOnlyLogin());
        EXPECT_DOUBLE_EQ(am().GMTOffset(), 2.5);
        EXPECT_EQ(am().FirstWhiteLabel(), 77);
    }
}

TEST_F(ClientApiTest, TheSymbolListGoesToTheSymbolsManagerWithItsAnswer)
{
    using orbiton::test::symbolRow;
    const qdc::ResultRows good = {symbolRow(1, "USD").cells(), symbolRow(2, "EURUSD", 1).cells()};
    // "usd" repeats "USD" apart from case, and the list containing it is refused.
    const qdc::ResultRows twice = {symbolRow(1, "USD").cells(), symbolRow(2, "usd", 1).cells()};
    // 35 is the column count of these rows.
    EXPECT_TRUE(am().SymbolsRecieved(false, good, 2, 35));
    EXPECT_EQ(ClientApiProbe::symbolsManager(*api).Symbols()->Count(), 2);
    EXPECT_FALSE(am().SymbolsRecieved(false, twice, 2, 35));
}

} // namespace
