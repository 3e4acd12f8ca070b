// The demo-account exchange.

#include "tests/session_client/session_fixture.h"

#include "platform/fault.h"

using namespace sessiontest;

namespace {

class DemoAccountTest : public SessionTest
{
protected:
    DemoAccountTest()
    {
        // Logs each result as Demo(result,user), with the enum written as its integer.
        session->OpenDemoAccountResultRecieved.connect([this](qdc::GenerateDemoResultEnum result, const QString &user) {
            log << QStringLiteral("Demo(%1,%2)").arg(result).arg(user);
        });
    }

    void openDemo(double deposit = 5000)
    {
        session->OpenDemoAccount("demo.example", 4502, "1 Main St", "a@b.c", "Ann", "555", "NZ", deposit, "pw");
        // The request goes out only when the fake connection reports connected, so this step must
        // follow OpenDemoAccount.
        conn->setState(platform::StateConnected);
    }
    QString demoRequest(const QString &deposit) const
    {
        // The host and port go to the connection, not into the request; the deposit appears as the
        // text passed in.
        return clientRequest(qdg::GENERATE_DEMO_ACCOUNT, 0,
                             {"8", "1 Main St", "a@b.c", "Ann", "555", "NZ", deposit, "pw", "-1"});
    }
};

TEST_F(DemoAccountTest, SendsTheApplicantsDetailsOnceConnected)
{
    // A whole deposit is written without a decimal point: 5000.0 becomes 5000, while 2500.5 keeps
    // its fraction.
    for (const auto &[deposit, text] : {std::pair{5000.0, "5000"}, std::pair{2500.5, "2500.5"}}) {
        conn->sent.clear();
        openDemo(deposit);
        EXPECT_EQ(conn->lastHost, "demo.example");
        EXPECT_EQ(conn->lastPort, 4502);
        EXPECT_EQ(conn->sent, QStringList{demoRequest(text)});
        EXPECT_EQ(modes.last(), qdc::ConnectingMode);
    }
}

TEST_F(DemoAccountTest, AnswersAreReportedAndTheSessionEndsLoggedOff)
{
    struct Case
    {
        QStringList answer;
        QString event;
    };
    // REALSVR and ERRDEMO give result 2 and WAITDEMO gives 3; any other first field gives 1 with
    // that text as the user. An empty or missing answer gives 2.
    const Case cases[] = {
        {{"REALSVR"}, "Demo(2,)"},
        {{"ERRDEMO"}, "Demo(2,)"},
        {{"WAITDEMO"}, "Demo(3,)"},
        {{"demo4711", "x"}, "Demo(1,demo4711)"},
        {{"waitdemo"}, "Demo(1,waitdemo)"}, // exact comparison: any other text is a user name
        {{}, "Demo(2,)"},                    // no answer at all is no account
        {{""}, "Demo(2,)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.event.toStdString());
        openDemo();
        log.clear();
        // The fixture is reused across cases, so closes are counted from this point on.
        const int closes = conn->closeCalls;
        serverSends(qdg::RESULT_TOKEN, c.answer);
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.first(), c.event);
        EXPECT_FALSE(session->LogedOn());
        // Every answer leaves the session at -200, against the -100 of a session never started.
        EXPECT_EQ(session->LoginUser(), -200);
        EXPECT_EQ(conn->closeCalls, closes + 1);
        EXPECT_EQ(modes.last(), qdc::NormalMode);
    }
}

TEST_F(DemoAccountTest, ALostConnectionAsksAgainAndLoginAfterwardsWorks)
{
    openDemo();
    serverCloses();
    // A connection lost during the demo exchange is not reported as a session state change.
    EXPECT_FALSE(log.contains("State(true)"));
    conn->sent.clear();
    conn->setState(platform::StateConnected);
    EXPECT_EQ(conn->sent, QStringList{demoRequest("5000")}); // sent again, no login
    serverSends(qdg::RESULT_TOKEN, {"WAITDEMO"});

    logIn();
    EXPECT_TRUE(session->LogedOn());
}

TEST_F(DemoAccountTest, DetailsHoldingAMessageMarkerAreRefusedBeforeAnythingHappens)
{
    EXPECT_THROW(session->OpenDemoAccount("demo.example", 4502, "x+3!y", "", "", "", "", 1, ""), platform::Fault);
    // The marker is caught before any connect attempt, and LoginUser keeps its untouched -100.
    EXPECT_EQ(conn->connectCalls, 0);
    EXPECT_EQ(session->LoginUser(), -100);
}

} // namespace
