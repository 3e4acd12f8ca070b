// The simulated broker serving sessions over real loopback TCP: logins, the answers of the
// loading road in their layouts, the record of requests, pushes on cue, and bad input kept to
// the connection that sent it.

#include "tests/broker/broker_clients.h"

#include "general/low_level_tokens.h"
#include "tests/support/broker/simulated_broker.h"
#include "tests/support/spin.h"
#include "tests/support/symbol_list_row.h"
#include "trading/infrastructure/row_codecs.h"
#include "trading/infrastructure/tokens_enum.h"

#include <gtest/gtest.h>

using namespace brokertest;
using namespace testsupport;
using namespace kestro;

namespace {

BrokerData sample()
{
    // A failed read fails the test but still gives an empty BrokerData, so the fixture can be
    // built.
    BrokerDataResult read = readBrokerDataFile(QStringLiteral(MARVANE_SOURCE_DIR "/tests/data/sample.broker"));
    EXPECT_TRUE(read.data) << read.error.toStdString();
    return read.data.value_or(BrokerData{});
}

QList<qint16> tokensOf(const QList<BrokerRequest> &requests)
{
    QList<qint16> out;
    for (const BrokerRequest &r : requests)
        out << r.token;
    return out;
}

class BrokerServing : public ::testing::Test
{
protected:
    // Every test gets a listening port. A failure is only expected here, because a constructor
    // cannot ASSERT.
    BrokerServing() { EXPECT_TRUE(broker.listen()); }

    // The session's log goes into the failure message when the login does not succeed.
    std::unique_ptr<TestSession> loggedOn(const QString &user, const QString &password)
    {
        auto s = std::make_unique<TestSession>(broker.port(), user, password);
        EXPECT_TRUE(s->login()) << s->log.join(' ').toStdString();
        return s;
    }

    // Each test gets its own broker serving a fresh copy of the sample.
    SimulatedBroker broker{sample()};
};

TEST_F(BrokerServing, LoginIsAcceptedOnlyWithTheRightPassword)
{
    struct Case
    {
        const char *user;
        const char *password;
        bool accepted;
    };
    // The user name matches in any case, while the password must match exactly; an empty password
    // is refused.
    for (const Case &c : {Case{"alice", "s3cret", true}, Case{"alice", "S3CRET", false}, Case{"ALICE", "s3cret", true},
                          Case{"mallory", "s3cret", false}, Case{"alice", "", false}}) {
        SCOPED_TRACE(std::string(c.user) + "/" + c.password);
        TestSession s(broker.port(), c.user, c.password);
        EXPECT_EQ(s.login(), c.accepted);
        EXPECT_EQ(s.log.contains("refused"), !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(s.session->LoginUser(), 10); // the user's client node
        }
    }
    // The password is neither kept nor shown.
    EXPECT_EQ(broker.requests(0).constFirst().params, QStringList({"alice", "***", "CLIENTAPI"}));
    EXPECT_FALSE(broker.transcript().join('\n').contains("s3cret"));
    EXPECT_FALSE(broker.transcript().join('\n').contains("S3CRET"));
}

TEST_F(BrokerServing, AnswersTheLoadingRoadInTheClientsLayouts)
{
    auto alice = loggedOn("alice", "s3cret");

    // These are the values that the data test reads from the sample's variables line, sent back as
    // one row.
    EXPECT_EQ(alice->ask(GET_VARIABLES_TOKEN, {"CLIENTAPI", "10"})->values,
              QStringList({"10,5,2", "1,0,10,2,0,30,60,,2", "09:59:58", "2", "3", "0", "0", "107,113"}));
    EXPECT_EQ(alice->ask(GET_PRIVS_TOKEN, {"10", "CLIENT"})->values, QStringList({"1,2,3,4", "10"}));

    // EURUSD is built cell by cell, and fields left unset keep SymbolListRow's defaults, so the
    // whole row must match.
    const qdc::ResultRows symbols = alice->ask(GET_ALL_SYMBOLS_TOKEN, {"10", "CLIENT", "10"})->table;
    ASSERT_EQ(symbols.size(), 4);
    SymbolListRow eurusd;
    eurusd.id = "2";
    eurusd.name = "EURUSD";
    eurusd.pipLocation = "-4";
    eurusd.refId = "1";
    eurusd.bid = "1.1";
    eurusd.ask = "1.1003";
    eurusd.high = "1.11";
    eurusd.low = "1.09";
    eurusd.lastQuoteTime = "09:59:58";
    eurusd.factor = "100000";
    EXPECT_EQ(symbols[1], eurusd.cells());
    EXPECT_EQ(symbols[3][1], "GOLD");
    EXPECT_EQ(symbols[3][22], "1"); // requotable

    // Clients: id, parameters, three unread cells, parent, four names, type, user, commission.
    const qdc::ResultRows clients = alice->ask(GET_CLIENTS_TOKEN, {"10"})->table;
    ASSERT_EQ(clients.size(), 1);
    // This compares from cell 2 on; cell 1 holds the packed parameters, which are split below.
    EXPECT_EQ(clients[0].mid(2), QStringList({"", "", "", "1", "Alice", "", "", "Smith", "1", "alice", "1"}));
    ClientParameterArrays params;
    // The split returns the number of symbols. Index 3 is symbol 4, from the star line's spread of
    // 50, and index 1 is symbol 2.
    ASSERT_EQ(splitClientParameters(clients[0][1], params), 4);
    EXPECT_EQ(params.symbolId, QList<qint32>({1, 2, 3, 4}));
    EXPECT_EQ(params.spread[3].toString(), "50");
    EXPECT_EQ(params.commission[3], 5);
    EXPECT_EQ(params.minLots[3], 1);
    EXPECT_EQ(params.spread[1].toString(), "2");
    EXPECT_EQ(params.limitOffset[1], 5);
    EXPECT_EQ(params.maxLots[1], 50);

    // Both accounts of client 10, with the client in the first cell and the account in the second.
    EXPECT_EQ(alice->ask(GET_ACCOUNTS2_TOKEN, {"10"})->table,
              qdc::ResultRows({{"10", "101", "1", "0", "", "0", "1"}, {"10", "102", "1", "1", "", "0", "1"}}));
    EXPECT_EQ(alice->ask(START_MARKET_TOKEN)->values, QStringList{"1"});

    // The leading space in " 10" is kept as sent, which the record checks at the end. The last
    // cell repeats the packed parameters from the clients answer.
    EXPECT_EQ(alice->ask(GET_ACCOUNT_COMPLEMENT_DATA_TOKEN, {" 10", "101"})->values,
              QStringList({"1", "10", "101", "0", "01/01/2026", "1", "0", clients[0][1]}));
    // Result, commission, interest, margin requirement, net profit, deposit, credit, previous margin.
    EXPECT_EQ(alice->ask(GET_SUMMARIES_TOKEN, {" 10", "101"})->values,
              QStringList({"0", "-12", "-1.5", "400", "250.5", "10000", "500", "0"}));

    const qdc::ResultRows positions = alice->ask(GETOPENPOS_TOKEN, {" 10", "101"})->table;
    ASSERT_EQ(positions.size(), 2);
    PosRow first, second;
    // Rows arrive as lists of cells; joining them with RowCellDelimiter rebuilds the text that
    // splitPosRow parses.
    splitPosRow(positions[0].join(RowCellDelimiter), first);
    splitPosRow(positions[1].join(RowCellDelimiter), second);
    EXPECT_EQ(first.client, 10);
    EXPECT_EQ(first.account, 101);
    EXPECT_EQ(first.ticket, 5001);
    EXPECT_EQ(first.time, "14/12/2026 09:30:00");
    EXPECT_EQ(first.side, BuyType);
    EXPECT_EQ(first.lots, 1);
    EXPECT_EQ(first.symbolId, 2);
    EXPECT_EQ(first.price, 1.095);
    EXPECT_EQ(first.openInterest, -0.5);
    // The side travels as text, while the parsed row holds BuyType.
    EXPECT_EQ(positions[0][4], "Buy");
    EXPECT_EQ(second.side, SellType);
    EXPECT_EQ(second.symbolName, "GOLD");
    EXPECT_EQ(second.note, "hedge");

    const qdc::ResultRows orders = alice->ask(GET_PENDING_ORDERS_TOKEN, {" 10", "101"})->table;
    ASSERT_EQ(orders.size(), 2);
    // Order id, time, operation, lots, symbol, price, kind, position, stop-loss, take-profit, ...
    EXPECT_EQ(orders[0].mid(0, 10),
              QStringList({"7001", "14/12/2026 09:50:00", "1", "1", "3", "1.24", "LO", "0", "-1", "-1"}));
    // From cell 2: a sell of 1 lot on symbol 2 at 1.09, kind ST, tied to position 5001, with both
    // stop-loss and take-profit set.
    EXPECT_EQ(orders[1].mid(2, 8), QStringList({"-1", "1", "2", "1.09", "ST", "5001", "1.09", "1.12"}));

    // Every request is on record in order, the client's acknowledgements of row answers too.
    QList<qint16> asked;
    for (qint16 token : tokensOf(broker.requestsOf("alice"))) {
        // RESULT_OK acknowledgements are dropped, so only the asks remain, in the order they were
        // sent.
        if (token != qdg::RESULT_OK_TOKEN)
            asked << token;
    }
    EXPECT_EQ(asked, QList<qint16>({qdg::LOGIN_TOKEN, 306, 132, 104, 313, 314, 103, 224, 106, 102, 111}));
    const QList<BrokerRequest> record = broker.requestsOf("alice");
    // value() gives an empty request when the token is missing, so the check fails instead of
    // crashing.
    const qsizetype complement = tokensOf(record).indexOf(GET_ACCOUNT_COMPLEMENT_DATA_TOKEN);
    EXPECT_EQ(record.value(complement).params, QStringList({" 10", "101"}));
}

TEST_F(BrokerServing, AnswersOnlyWhatTheUserMaySee)
{
    auto alice = loggedOn("alice", "s3cret");
    // Bob's node and account, and alice's account under a wrong client.
    EXPECT_TRUE(alice->ask(GET_CLIENTS_TOKEN, {"20"})->noRows);
    EXPECT_TRUE(alice->ask(GET_ACCOUNTS2_TOKEN, {"1"})->noRows);
    EXPECT_TRUE(alice->ask(GETOPENPOS_TOKEN, {" 20", "201"})->noRows);
    EXPECT_TRUE(alice->ask(GET_PENDING_ORDERS_TOKEN, {" 20", "101"})->noRows);
    // Single-row answers refuse through their values instead: -1 first for the complement, and
    // eight zeros for the summaries.
    EXPECT_EQ(alice->ask(GET_ACCOUNT_COMPLEMENT_DATA_TOKEN, {" 20", "201"})->values.value(0), "-1");
    EXPECT_EQ(alice->ask(GET_SUMMARIES_TOKEN, {" 20", "201"})->values,
              QStringList({"0", "0", "0", "0", "0", "0", "0", "0"}));

    // The office sees its whole subtree, parents first; carol has no account.
    auto office = loggedOn("office", "backroom");
    qdc::ResultRows clients = office->ask(GET_CLIENTS_TOKEN, {"1"})->table;
    QStringList ids;
    for (const QStringList &row : clients)
        ids << row[0];
    EXPECT_EQ(ids, QStringList({"1", "10", "20", "30"}));
    // The office sees all three accounts in the sample.
    EXPECT_EQ(office->ask(GET_ACCOUNTS2_TOKEN, {"1"})->table.size(), 3);
    auto carol = loggedOn("carol", "nothing");
    EXPECT_TRUE(carol->ask(GET_ACCOUNTS2_TOKEN, {"30"})->noRows);
}

TEST_F(BrokerServing, ANoRowsCueAnswersTheUsersNextRequestsOfItsTokenWithNoRows)
{
    QString error;
    // The cue comes before any login and names the user in upper case, yet it still applies to
    // alice. 106 is the summaries token, and it is counted twice.
    ASSERT_TRUE(broker.cue("no-rows ALICE 106 2", error)) << error.toStdString();
    auto alice = loggedOn("alice", "s3cret");
    auto bob = loggedOn("bob", "hunter2");
    // bob's summaries and alice's other tokens are not affected.
    EXPECT_FALSE(bob->ask(GET_SUMMARIES_TOKEN, {" 20", "201"})->noRows);
    EXPECT_FALSE(alice->ask(GET_ACCOUNT_COMPLEMENT_DATA_TOKEN, {" 10", "101"})->noRows);
    EXPECT_TRUE(alice->ask(GET_SUMMARIES_TOKEN, {" 10", "101"})->noRows);
    EXPECT_TRUE(alice->ask(GET_SUMMARIES_TOKEN, {" 10", "102"})->noRows);
    // The third summaries request gets real values again: the deposit of 10000 in cell 5.
    EXPECT_EQ(alice->ask(GET_SUMMARIES_TOKEN, {" 10", "101"})->values.value(5), "10000");
}

TEST_F(BrokerServing, StartingTheMarketPushesTheTicksInOrder)
{
    auto alice = loggedOn("alice", "s3cret");
    // The sample's two ticks arrive as MARKET_DATA pushes in file order, each as a single cell.
    ASSERT_TRUE(alice->ask(START_MARKET_TOKEN));
    ASSERT_TRUE(spinUntil([&] { return alice->pushes.size() == 2; }));
    EXPECT_EQ(alice->pushes[0].token, MARKET_DATA_TOKEN);
    EXPECT_EQ(alice->pushes[0].values, QStringList{"10:00:00,2,1.1001,1.1004,3,1.2501,1.2505"});
    EXPECT_EQ(alice->pushes[1].values, QStringList{"10:00:01,2_3,1.1002,1.1005"});
}

// The walk moves every listed symbol by whole pips, keeps its spread, repeats from its seed,
// and reaches every connection whose market is started.
TEST(BrokerWalk, KeepsThePricesMovingFromItsSeed)
{
    // Each call builds its own broker with the same walk, so two calls must give the same price
    // sequence.
    const auto walked = [] {
        BrokerData data = sample();
        data.walk = BrokerWalk{20, 7, {2, 4}, 2};
        SimulatedBroker broker(std::move(data));
        EXPECT_TRUE(broker.listen());
        TestSession alice(broker.port(), "alice", "s3cret");
        TestSession bob(broker.port(), "bob", "hunter2");
        EXPECT_TRUE(alice.login() && bob.login());
        EXPECT_TRUE(alice.ask(START_MARKET_TOKEN) && bob.ask(START_MARKET_TOKEN));
        // Both sessions must receive pushes, which shows that the walk reaches every connection
        // whose market is started.
        EXPECT_TRUE(spinUntil([&] { return alice.pushes.size() >= 6 && bob.pushes.size() >= 3; }));
        QStringList prices;
        for (const auto &push : alice.pushes) {
            // The sample's own ticks start with "10:00:0" and are skipped, so only walk pushes
            // remain.
            if (push.token == MARKET_DATA_TOKEN && !push.values.value(0).startsWith("10:00:0"))
                prices << push.values.value(0).section(',', 1); // without the time
        }
        return prices;
    };
    const QStringList first = walked();
    ASSERT_GE(first.size(), 3);
    for (const QString &text : first) {
        const QStringList f = text.split(',');
        // Each walk push gives an id, bid and ask for symbol 2, then the same for symbol 4.
        ASSERT_EQ(f.size(), 6) << text.toStdString();
        EXPECT_EQ(f[0], "2");
        EXPECT_EQ(f[3], "4");
        EXPECT_NEAR(f[2].toDouble() - f[1].toDouble(), 0.0003, 1e-9); // EURUSD's spread
        EXPECT_NEAR(f[5].toDouble() - f[4].toDouble(), 0.5, 1e-9);    // GOLD's spread
        // The bid has four decimals, in line with EURUSD's pip location of -4.
        EXPECT_EQ(f[1].section('.', 1).size(), 4);
    }
    const QStringList again = walked();
    // Timing decides how many pushes each run collects, so only the shared prefix is compared.
    const qsizetype common = std::min(first.size(), again.size());
    EXPECT_EQ(first.mid(0, common), again.mid(0, common));
}

TEST_F(BrokerServing, PushesReachTheUsersTheyAreMeantFor)
{
    auto alice = loggedOn("alice", "s3cret");
    auto bob = loggedOn("bob", "hunter2");

    // push returns the number of connections it reached: one for a single user, and two for all
    // who are logged on.
    EXPECT_EQ(broker.push("alice", MARKET_DATA_TOKEN, {"T,2,1.1,1.2"}), 1);
    EXPECT_EQ(broker.pushAll(NEW_HIGH_LOW_TOKEN, {"2,1.2,1.1"}), 2);
    QString error;
    // The raw string keeps the quotes, giving two parameters: "a b" with its space, and an empty
    // one.
    EXPECT_TRUE(broker.cue(R"(push bob 243 "a b" "")", error)) << error.toStdString();
    EXPECT_TRUE(broker.cue("push bob TIME_TOKEN 12:00:05", error)) << error.toStdString();
    ASSERT_TRUE(
        spinUntil([&] { return alice->pushes.size() == 2 && bob->pushes.size() == 2 && bob->log.size() == 2; }));
    EXPECT_EQ(alice->pushes[0].token, MARKET_DATA_TOKEN);
    EXPECT_EQ(alice->pushes[0].values, QStringList{"T,2,1.1,1.2"});
    EXPECT_EQ(alice->pushes[1].token, NEW_HIGH_LOW_TOKEN);
    EXPECT_EQ(bob->pushes[0].token, NEW_HIGH_LOW_TOKEN);
    EXPECT_EQ(bob->pushes[1].values, QStringList({"a b", ""}));
    EXPECT_EQ(bob->log.last(), "ServerTime(12:00:05)");

    // A parameter that would break the framing is not pushed; a malformed push goes out raw.
    EXPECT_EQ(broker.push("alice", MARKET_DATA_TOKEN, {"T+3!2"}), 0);
    EXPECT_EQ(broker.pushRaw("alice", "no token here+3!"), 1);
    ASSERT_TRUE(spinUntil([&] { return alice->pushes.size() == 3; }));
    // The raw text still reaches alice's client, which hands it on as a push with token 0.
    EXPECT_EQ(alice->pushes[2].token, 0);

    // The server's disconnect order logs bob off; alice's closed socket makes her log in again.
    EXPECT_TRUE(broker.cue("push bob DISCONNECT_TOKEN 3", error));
    alice->fake.clock().advance(10000); // her session stayed up: logged in to again at once
    EXPECT_TRUE(broker.cue("close alice", error));
    // Both must happen: bob's disconnect code appears in his log, and alice goes down and comes
    // back up.
    ASSERT_TRUE(spinUntil([&] {
        return bob->log.contains("Disconnect(3)") && alice->log == QStringList({"up", "down", "up"});
    })) << bob->log.join(' ').toStdString()
        << " / " << alice->log.join(' ').toStdString();
    EXPECT_FALSE(bob->session->LogedOn());
    // Connections are counted from 0 in the order they open. alice's first, number 0, is closed,
    // and her new login is number 2. A push to bob reaches no connection once he is logged off.
    EXPECT_FALSE(broker.isOpen(0));
    EXPECT_EQ(broker.userOf(2), "alice");
    EXPECT_TRUE(broker.isLoggedOn(2));
    EXPECT_EQ(broker.push("bob", MARKET_DATA_TOKEN, {"T"}), 0);
}

TEST_F(BrokerServing, RefusesCuesItCannotRead)
{
    struct Case
    {
        const char *line;
        const char *error;
    };
    // A cue needs its full set of words, known token names, closed quotes, and numbers where
    // numbers are expected. The error says which of these failed.
    const Case cases[] = {
        {"push alice NO_SUCH_TOKEN 1", "unknown token \"NO_SUCH_TOKEN\""},
        {"push-all", "not a cue"},
        {"push alice", "not a cue"},
        {"close", "not a cue"},
        {"shout alice hello", "not a cue"},
        {"push alice 243 \"open", "quote is not closed"},
        {"received", "not a cue"},
        {"received NO_SUCH_TOKEN", "unknown token"},
        {"received LOGIN_TOKEN soon", "not a time in nanoseconds: soon"},
        {"no-rows alice", "not a cue"},
        {"no-rows alice NO_SUCH_TOKEN", "unknown token"},
        {"no-rows alice 106 twice", "not a count of answers: twice"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        QString error;
        EXPECT_FALSE(broker.cue(c.line, error));
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
    }
}

TEST_F(BrokerServing, AWrongSessionIdIsAnsweredWithError500)
{
    // A raw socket, so the session id can be wrong on purpose.
    RawClient raw(broker.port());
    const auto sid = raw.login("bob", "hunter2");
    ASSERT_TRUE(sid);
    // Sending sid+1 gets ERROR_TOKEN with -500 without closing the connection, and the right id
    // then works on the same socket.
    raw.send(GET_PRIVS_TOKEN, {"20", "CLIENT"}, *sid + 1);
    auto reply = raw.next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->token, qdg::ERROR_TOKEN);
    EXPECT_EQ(reply->params, QStringList{"-500"});
    raw.send(GET_PRIVS_TOKEN, {"20", "CLIENT"}, *sid);
    reply = raw.next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->params, QStringList({"1,2", "20"}));

    // A session whose id the broker no longer knows logs in again after the error.
    auto alice = loggedOn("alice", "s3cret");
    // The call returns how many of the user's sessions the broker forgot.
    EXPECT_EQ(broker.expireSessions("alice"), 1);
    alice->fake.clock().advance(10000); // her session stayed up: logged in to again at once
    // This request carries the id the broker has forgotten. The error makes the session go down
    // and log in again, which puts a second login on record.
    alice->recorder->request(GET_VARIABLES_TOKEN, {"CLIENTAPI", "10"});
    ASSERT_TRUE(spinUntil([&] {
        return alice->log == QStringList({"up", "down", "up"});
    })) << alice->log.join(' ').toStdString();
    EXPECT_EQ(tokensOf(broker.requestsOf("alice")).count(qdg::LOGIN_TOKEN), 2);
}

TEST_F(BrokerServing, BadInputClosesOnlyItsOwnConnection)
{
    auto alice = loggedOn("alice", "s3cret");
    struct Case
    {
        const char *name;
        std::function<void(RawClient &)> send;
    };
    // Each case breaks its connection in a different way: text with no known token, a request
    // before any login, and 1e300 where a number is expected after a good login.
    const Case cases[] = {
        {"unknown token", [](RawClient &raw) { raw.sendText("hello there+3!"); }},
        {"request before the login",
         [](RawClient &raw) {
             raw.send(GET_VARIABLES_TOKEN, {"CLIENTAPI", "20"}, -1);
         }},
        {"number out of range",
         [](RawClient &raw) { raw.send(GET_CLIENTS_TOKEN, {"1e300"}, raw.login("bob", "hunter2").value_or(0)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RawClient raw(broker.port());
        ASSERT_TRUE(raw.connected());
        c.send(raw);
        EXPECT_TRUE(raw.waitClosed());
        // After each closed connection, alice's session still answers.
        EXPECT_TRUE(alice->ask(GET_PRIVS_TOKEN, {"10", "CLIENT"}));
    }
    EXPECT_TRUE(alice->session->LogedOn());
    // Her log has no "down", so her connection never dropped.
    EXPECT_EQ(alice->log, QStringList{"up"});
}

TEST_F(BrokerServing, SendsLostRowsAgainAndHandshakesAtTheAnnouncedInterval)
{
    // Set before the login so that the login announces 50 ms in its fourth cell.
    broker.data().variables.handshakeMs = 50;
    RawClient raw(broker.port());
    raw.send(qdg::LOGIN_TOKEN, {"bob", "hunter2", "CLIENTAPI"}, -1);
    const auto login = raw.next();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->params.value(3), "50");
    const qint32 sid = login->params.value(1).toInt();

    raw.send(GET_ALL_SYMBOLS_TOKEN, {"20", "CLIENT", "20"}, sid);
    QList<RawClient::Message> rows;
    // Handshakes can arrive in between, so they are skipped while the count message and the four
    // symbol rows are collected.
    while (rows.size() < 5) {
        const auto m = raw.next();
        ASSERT_TRUE(m);
        if (m->token != qdg::CONNECT_HANDCHAKE_TOKEN)
            rows << *m;
    }
    EXPECT_EQ(rows[0].token, qdg::RESULT_COUNT_TOKEN);
    EXPECT_EQ(rows[0].params, QStringList{"4"});
    // This asks for row 3 again, and the loop also waits for two handshakes to show they keep
    // coming.
    raw.send(qdg::RESULT_LOST_TOKEN, {"3"}, sid);
    int handshakes = 0;
    std::optional<RawClient::Message> again;
    while (!again || handshakes < 2) {
        const auto m = raw.next();
        ASSERT_TRUE(m);
        if (m->token == qdg::CONNECT_HANDCHAKE_TOKEN)
            ++handshakes;
        else
            again = m;
    }
    EXPECT_EQ(again->token, qdg::RESULT_TOKEN);
    // rows[0] is the count message, so rows[3] is row 3 and must match the row sent again.
    EXPECT_EQ(again->params, rows[3].params);
    EXPECT_EQ(again->params.value(0), "3");
    EXPECT_TRUE(raw.connected());
}

TEST_F(BrokerServing, ServesHundredsOfConnectionsAtOnce)
{
    // All connect before the broker accepts any: the listen backlog must hold them.
    std::vector<std::unique_ptr<RawClient>> clients;
    // 300 sockets connect before any login is sent.
    for (int i = 0; i < 300; ++i)
        clients.push_back(std::make_unique<RawClient>(broker.port()));
    for (const auto &c : clients)
        c->send(qdg::LOGIN_TOKEN, {"bob", "hunter2", "CLIENTAPI"}, -1);
    QSet<QString> sids;
    for (const auto &c : clients) {
        const auto reply = c->next();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->params.value(0), "OK");
        sids.insert(reply->params.value(1));
    }
    // Every connection gets its own session id, even when all use the same user.
    EXPECT_EQ(sids.size(), 300);
    EXPECT_EQ(broker.connectionCount(), 300);
}

} // namespace
