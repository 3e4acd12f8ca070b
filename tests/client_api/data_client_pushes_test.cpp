// Server pushes decoded into the data client's events; the pushed session messages; re-routing.

#include "tests/client_api/data_client_fixture.h"

#include "platform/fault.h"
#include "trading/infrastructure/row_codecs.h"
#include "trading/infrastructure/tokens_enum.h"

#include <QDateTime>

#include <functional>
#include <stdexcept>

using apitest::DataClientTest;
using namespace kestro;

namespace {

// p1 ... pn: "p1", "p2", ...
QStringList numbered(int n)
{
    // n of zero or less gives an empty list.
    QStringList params;
    for (int i = 1; i <= n; ++i)
        params << QStringLiteral("p%1").arg(i);
    return params;
}

// k counts from 1 like the p-numbers, so {15, "2.5"} replaces "p15"; params is taken by value and
// the caller's list stays as it was.
QStringList with(QStringList params, std::initializer_list<std::pair<int, QString>> changes)
{
    for (const auto &[k, text] : changes)
        params[k - 1] = text;
    return params;
}

class PushTest : public DataClientTest
{
public:
    // Hands a push to the data client as the session does; true when it faulted.
    bool push(qint16 token, const QStringList &params)
    {
        // Raising the session's DataRecieved directly skips the wire and the connection, so no
        // login is needed; the count passed is the list's size.
        try {
            session().DataRecieved.raise(token, qint16(params.size()), params);
        } catch (const platform::Fault &) {
            return true;
        }
        return false;
    }
};

TEST_F(PushTest, EveryTokenWithItsArguments)
{
    // The expected OrderStatusChanged text shows LimitOrdersType arriving as 2, SellType as -1 and
    // the timestamp as 14/12/2026 10:11:12.
    const QString audit = orderAuditRowString(
        {12, 34, LimitOrdersType, 5678, 3, QVariant(91), QVariant(92), QVariant(1.2345), QVariant(1.2343),
         QVariant(2.5), QVariant(7), QVariant(1.2), QVariant(1.1), SellType, QStringLiteral("by dealer")},
        QDateTime(QDate(2026, 12, 14), QTime(10, 11, 12)));
    // The expected texts show halves rounding to the even neighbour: p15 "2.5" gives 2 while "3.5"
    // elsewhere gives 4. p17 and p18 never appear, which the second chat case checks by changing
    // them to "x" and "y".
    const QStringList chat = with(numbered(19), {{15, "2.5"}, {16, "1.5"}});
    // Twenty-two parameters pass through unchanged; the fault case below replaces the fourth with
    // 40000.
    const QStringList transLog = {"1", "2", "3", "4", "5", "6", "ip", "8.5", "9", "10", "m", "12.5",
                                  "13.5", "14.5", "15.5", "16", "-1", "18", "tt", "20", "21.5", "22.5"};
    // In the summaries rows an empty first field reads as 0 and "12.5abc" as 12.5, the tenth field
    // "1" gives True, while " 0 " and "2" give False and "x" faults.
    const struct
    {
        qint16 token;
        QStringList params;
        QString expected; // empty: no event
        bool faults = false;
    } cases[] = {
        {MARKET_DATA_TOKEN, {"1_2,1.1,1.2"}, "2 ReceivePrices(1_2,1.1,1.2)"},
        {MARKET_DATA_TOKEN, {""}, "2 ReceivePrices()"},
        {NEW_HIGH_LOW_TOKEN, {"hl"}, "6 ReceiveHighLowPrices(hl)"},
        {NEW_OPEN_POSITION_TOKEN, {"1", "2", "row"}, "16 NewOpenPosMsg(1|2|row)"},
        {DELETE_OPEN_POSITION_TOKEN, {"1", "2", "3", "r", "c"}, "17 DeleteOpenPosMsg(1|2|3|r|c)"},
        {UPDATE_OPEN_POSITION_TOKEN, {"1", "2", "3.5", "o", "n", "c"}, "18 UpdateOpenPosMsg(1|2|4|o|n|c)"},
        {DELETE_POS_LIQ_TOKEN, {"1", "2", "3", "4", "r", "o"}, "19 DeleteClosePosMsg(1|2|3|4|r|o)"},
        {CLOSE_OPEN_POSITION_TOKEN, {"1", "2", "3", "4", "o", "h", "c"}, "20 CloseOpenPosMsg(1|2|3|4|o|h|c)"},
        {MARKET_ORDER_TOKEN, chat, "24 NewChatOrder(p1|p2|p3|p4|p5|p6|p7|p8|p9|p10|p11|p12|p13|p14|2|1.5|p19)"},
        {MARKET_ORDER_TOKEN, with(chat, {{17, "x"}, {18, "y"}}),
         "24 NewChatOrder(p1|p2|p3|p4|p5|p6|p7|p8|p9|p10|p11|p12|p13|p14|2|1.5|p19)"},
        {CLIENT_PARAMETERS_TOKEN, {"3.5", "1,2,3"}, "34 ClientParametersChanged(4|1,2,3)"},
        {SUMMARIES_CHANGED_TOKEN, {"", "2", "12.5abc", "4", "5", "6", "7", "8", "9", "1"},
         "35 SummariesMsg(0|2|12.5|4|5|6|7|8|9|True)"},
        {SUMMARIES_CHANGED_TOKEN, {"1", "2", "3", "4", "5", "6", "7", "8", "9", " 0 "},
         "35 SummariesMsg(1|2|3|4|5|6|7|8|9|False)"},
        {SUMMARIES_CHANGED_TOKEN, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "2"},
         "35 SummariesMsg(1|2|3|4|5|6|7|8|9|False)"},
        {SUMMARIES_CHANGED_TOKEN, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "x"}, "", true},
        {ORDER_AUDIT_TOKEN, {audit},
         "38 OrderStatusChanged(12|34|2|5678|3|91|92|14/12/2026 10:11:12|1.2345|1.2343|2.5|7|1.2|1.1|-1|by dealer)"},
        {NEW_PENDING_ORDER_TOKEN, {"1", "2", "row"}, "21 NewPendingOrderMsg(1|2|row)"},
        {DELETE_PENDING_ORDER_TOKEN, {"1", "2", "3"}, "22 DeletePendingOrderMsg(1|2|3)"},
        {TRANS_LOG_TOKEN, transLog,
         "59 TransactionLogMsg(1|2|3|4|5|6|ip|8.5|9|10|m|12.5|13.5|14.5|15.5|16|-1|18|tt|20|21.5|22.5)"},
        {KILL_ORDER_TOKEN, {"2.5"}, "3 KillOrder(2)"},
        // Fewer parameters than read, or a number out of range: a fault and no event.
        {NEW_OPEN_POSITION_TOKEN, {"1", "2"}, "", true},
        {KILL_ORDER_TOKEN, {"3000000000"}, "", true},
        {TRANS_LOG_TOKEN, with(transLog, {{4, "40000"}}), "", true},
        // No decoder.
        {ACCOUNT_LIQUIDATED_TOKEN, {"1", "2"}, ""},
        {9, {"1"}, ""},
        {0, {}, ""},
    };
    // Clearing per case means each row sees only its own event; a faulting row must also leave the
    // log empty.
    for (const auto &c : cases) {
        log.entries.clear();
        EXPECT_EQ(push(c.token, c.params), c.faults) << c.token << " " << c.expected.toStdString();
        EXPECT_EQ(log.entries, c.expected.isEmpty() ? QStringList() : QStringList{c.expected}) << c.token;
    }
}

// A price text goes to its owner first, then to the event's slots; an owner that destroys the
// data client ends the delivery there.
TEST_F(PushTest, PriceTextReachesItsOwnerBeforeTheSlots)
{
    // Receives each price text through setPriceTextOwner before the client raises ReceivePrices.
    struct Owner : orbiton::PriceTextOwner
    {
        std::function<void(const QString &)> take;
        void ownPriceText(const QString &text) override { take(text); }
    } owner;
    QStringList seen;
    // Appending the log's entries at that moment proves ordering: seen holds only the owner line,
    // so no slot had run yet.
    owner.take = [&](const QString &text) { seen << "owner " + text << log.entries; };
    dc->setPriceTextOwner(&owner);
    EXPECT_FALSE(push(MARKET_DATA_TOKEN, {"1_2,1.1,1.2"}));
    EXPECT_EQ(seen, QStringList{"owner 1_2,1.1,1.2"});
    EXPECT_EQ(log.entries, QStringList{"2 ReceivePrices(1_2,1.1,1.2)"});

    log.entries.clear();
    // The owner now destroys the client in the middle of its own delivery; push still reports no
    // fault and no slot records anything.
    owner.take = [&](const QString &) { dc.reset(); };
    EXPECT_FALSE(push(MARKET_DATA_TOKEN, {"1_2,1.1,1.3"}));
    EXPECT_EQ(dc, nullptr);
    EXPECT_TRUE(log.entries.isEmpty());
}

// Parameters: SID, login time, user name, name, IP, user type, user id, -, API login, dealer priv.
QStringList sessionPush(const QString &userType, const QString &dealerPriv = "44")
{
    // The SID "5" matches the record the logged-off test adds; the "1" in the API-login place
    // shows as True in the event text, and "x" never appears.
    return {"5", "10:00", "bob", "Bob B", "10.0.0.1", userType, "77", "x", "1", dealerPriv};
}

TEST_F(PushTest, SessionLoggedOff)
{
    // Each record needs only its SID for Item("5") to find it.
    auto addRecord = [&](qint32 sid) {
        auto s = std::make_shared<orbiton::COnlineSession>();
        s->SID = sid;
        dc->OnlineSessions->AddSession(s);
    };
    addRecord(5);
    // The record is removed exactly when the event is raised. User type 1 needs both 58 and 115,
    // while type 2 needs 58 alone.
    const struct
    {
        const char *what;
        QString privs;
        QString userType;
        bool raised;
    } cases[] = {
        {"client, without 58", "115", "2", false},
        {"dealer, 58 without 115", "58", "1", false},
        {"dealer, 58 and 115", "58,115", "1", true},
        {"client, 58", "58", "2", true},
    };
    for (const auto &c : cases) {
        log.entries.clear();
        // A raised case has removed the record, so it is added back before the next row.
        if (!dc->OnlineSessions->Item("5"))
            addRecord(5);
        security->UserHasThesePrivs(c.privs);
        EXPECT_FALSE(push(SESSION_LOGGED_OFF_TOKEN, sessionPush(c.userType)));
        EXPECT_EQ(dc->OnlineSessions->Item("5") == nullptr, c.raised) << c.what;
        // The event text shows the dealer privilege as 0 although the push carried "44".
        const QString expected = QStringLiteral("64 SessionLoggedOff({5,10:00,bob,Bob B,10.0.0.1,%1,True,77,0})").arg(c.userType);
        EXPECT_EQ(log.entries, c.raised ? QStringList{expected} : QStringList()) << c.what;
    }
}

TEST_F(PushTest, SessionLoggedOnSwallowsItsFailures)
{
    // With privilege 58 the logged-on push raises its event but adds no session: the count stays
    // 0.
    security->UserHasThesePrivs("58");
    EXPECT_FALSE(push(SESSION_LOGGED_ON_TOKEN, sessionPush("1")));
    EXPECT_EQ(log.entries, QStringList{"63 SessionLoggedON({5,10:00,bob,Bob B,10.0.0.1,1,True,77,44})"});
    EXPECT_EQ(dc->OnlineSessions->OnlineSessions().Count(), 0);

    log.entries.clear();
    // Five parameters, a dealer privilege of "1e12", privileges without 58 and no security object
    // each end quietly: no event and no fault leaves push.
    EXPECT_FALSE(push(SESSION_LOGGED_ON_TOKEN, sessionPush("2").mid(0, 5)));
    EXPECT_FALSE(push(SESSION_LOGGED_ON_TOKEN, sessionPush("2", "1e12")));
    security->UserHasThesePrivs("3");
    EXPECT_FALSE(push(SESSION_LOGGED_ON_TOKEN, sessionPush("2")));
    dc->SecurityRef.reset();
    EXPECT_FALSE(push(SESSION_LOGGED_ON_TOKEN, sessionPush("2")));
    EXPECT_TRUE(log.entries.isEmpty());

    // Not only the library's own faults: a listener's failure of any kind ends there too.
    dc->SecurityRef = security;
    security->UserHasThesePrivs("58");
    // A throwing listener still lets push return false, and nothing reaches the caller.
    dc->SessionLoggedON.connect([](const auto &) { throw std::runtime_error("listener"); });
    EXPECT_NO_THROW(EXPECT_FALSE(push(SESSION_LOGGED_ON_TOKEN, sessionPush("2"))));
}

// Over the session: a malformed session-off push drops the connection for a new login.
TEST_F(PushTest, AShortSessionLoggedOffPushLogsInAgain)
{
    // Unlike the direct push above, this arrives through the connection; the short logged-off
    // message leaves no event and drops the connection.
    security->UserHasThesePrivs("58");
    logIn();
    serverSends(SESSION_LOGGED_OFF_TOKEN, sessionPush("2").mid(0, 5));
    EXPECT_TRUE(log.entries.filter("SessionLoggedOff").isEmpty());
    expectLoginAgain();
}

TEST_F(PushTest, ReRouteToANewAddressLogsInThere)
{
    logIn();
    QString addressSeen;
    // Reading the address inside the slot shows the old value, so listeners see where the client
    // was routed from.
    dc->ServerRouted.connect([&](const QString &, const QString &) { addressSeen = dc->ServerAddress(); });
    serverSends(ROUT_SERVER_TOKEN, {"backup.example"});
    EXPECT_EQ(addressSeen, "trade.example"); // raised before the address changes
    EXPECT_EQ(log.entries.filter("ServerRouted"), QStringList{"67 ServerRouted(trade.example|backup.example)"});
    EXPECT_EQ(dc->ServerAddress(), "backup.example");
    EXPECT_FALSE(dc->LogedOn());
    // The login is the session's: it connects to the new address on the same port.
    EXPECT_EQ(conn->lastHost, "backup.example");
    EXPECT_EQ(conn->lastPort, 4401);
    conn->setState(platform::StateConnected);
    EXPECT_EQ(sentWithToken(qdg::LOGIN_TOKEN), 1);
    serverSends(qdg::RESULT_TOKEN, {"OK", "8", "12", "20000"});
    EXPECT_TRUE(dc->LogedOn());
}

// Back to the first address (blanks around it count for nothing, letter case does): the
// session ends as a refused login.
TEST_F(PushTest, ReRouteBackToTheFirstAddressEndsTheSession)
{
    // Both spellings count as the first address. ServerAddress keeps the text exactly as sent,
    // blanks included.
    for (const QString back : {" trade.example ", "trade.example"}) {
        logIn();
        serverSends(ROUT_SERVER_TOKEN, {back});
        QStringList got = log.entries;
        got.removeIf([](const QString &e) { return e.contains("WaitingMode") || e.contains("State("); });
        EXPECT_EQ(got, QStringList({QStringLiteral("67 ServerRouted(trade.example|%1)").arg(back),
                                    "8 InvalidUsernamePassword()"}));
        EXPECT_EQ(dc->ServerAddress(), back);
        // -200 marks the ended session; a further 60 seconds on the clock brings no new connect.
        EXPECT_EQ(dc->LoginUser(), -200);
        const int connects = conn->connectCalls;
        fake.clock().advance(60000);
        EXPECT_EQ(conn->connectCalls, connects) << back.toStdString();
        // Restores the address so the next logIn connects to trade.example again.
        dc->SetServerAddress("trade.example");
    }
    logIn();
    // A change of letter case counts as a new address, so the client follows it.
    serverSends(ROUT_SERVER_TOKEN, {"TRADE.example"});
    EXPECT_TRUE(log.entries.filter("InvalidUsernamePassword").isEmpty());
    EXPECT_EQ(conn->lastHost, "TRADE.example");
}

// Only a host name or an IPv4 address is followed; anything else leaves the session alone.
TEST_F(PushTest, ReRouteToSomethingElseIsIgnored)
{
    // 254 characters is refused, while 253 is followed further down.
    const QString tooLong = QString(254, 'a');
    for (const QString &target : {QString(), QStringLiteral("evil.example:80"), QStringLiteral("a,b"),
                                 QStringLiteral("x&&y"), QStringLiteral("host name"), QStringLiteral("/tmp/x"),
                                 tooLong}) {
        logIn();
        const int connects = conn->connectCalls;
        serverSends(ROUT_SERVER_TOKEN, {target});
        EXPECT_TRUE(log.entries.isEmpty()) << target.toStdString();
        EXPECT_EQ(dc->ServerAddress(), "trade.example");
        EXPECT_TRUE(dc->LogedOn());
        EXPECT_EQ(conn->connectCalls, connects);
        // Disconnecting ends each round so the next logIn starts from a dropped connection.
        dc->Disconnect();
    }
    logIn();
    serverSends(ROUT_SERVER_TOKEN, {QString(253, 'a')});
    EXPECT_EQ(dc->ServerAddress(), QString(253, 'a'));
    logIn();
    serverSends(ROUT_SERVER_TOKEN, {"10.1.2.3"});
    EXPECT_EQ(conn->lastHost, "10.1.2.3");
}

} // namespace
