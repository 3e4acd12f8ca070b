// The simulated broker's trading answers over real loopback TCP: a market order executed,
// refused or requoted by the data file's rules, the answers to a requote, closing by ticket
// and by hedge with their pushes, and the delivery items; those pushes reaching every session
// that sees the account, and a requote only its requester; the data file's rule and delivery
// records.

#include "tests/broker/broker_clients.h"

#include "tests/support/broker/broker_answers.h"
#include "tests/support/broker/simulated_broker.h"
#include "tests/support/spin.h"
#include "trading/infrastructure/row_codecs.h"
#include "trading/infrastructure/tokens_enum.h"

#include <gtest/gtest.h>

#include <utility>

using namespace brokertest;
using namespace testsupport;
using namespace kestro;

namespace {

BrokerData sample()
{
    BrokerDataResult read = readBrokerDataFile(QStringLiteral(MARVANE_SOURCE_DIR "/tests/data/sample.broker"));
    EXPECT_TRUE(read.data) << read.error.toStdString();
    return read.data.value_or(BrokerData{});
}

// A market order of alice's account 101 in the request's layout.
QStringList marketOrder(qint32 symbol, qint32 side, const QString &lots, const QString &price)
{
    return {"10", "101", QString::number(symbol), QString::number(side), lots, price, "10", "10000",
            "10:00:00", "09:59:58", "tag", "note", ""};
}

OrderAuditRow audit(const Received &push)
{
    OrderAuditRow row;
    splitOrderAuditRow(push.values.value(0), row);
    return row;
}

QList<qint16> tokensOf(const QList<Received> &pushes)
{
    QList<qint16> out;
    for (const Received &r : pushes)
        out << r.token;
    return out;
}

class BrokerTrading : public ::testing::Test
{
protected:
    BrokerTrading()
    {
        EXPECT_TRUE(broker.listen());
        alice = std::make_unique<TestSession>(broker.port(), "alice", "s3cret");
        EXPECT_TRUE(alice->login());
    }
    // The pushes that follow an answer, once count of them have come.
    QList<Received> pushesAfter(qsizetype count)
    {
        EXPECT_TRUE(spinUntil([&] { return alice->pushes.size() >= count; }));
        const QList<Received> out = alice->pushes;
        alice->pushes.clear();
        return out;
    }

    SimulatedBroker broker{sample()};
    std::unique_ptr<TestSession> alice;
};

TEST_F(BrokerTrading, AMarketOrderIsExecutedAndAnnouncedByItsPushes)
{
    const auto answer = alice->ask(NEW_ORDER_TOKEN, marketOrder(2, 1, "1", "1.1003"));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->values.size(), 8);
    EXPECT_GT(answer->values[0].toInt(), 0) << "the order id";
    EXPECT_EQ(answer->values[1], "1") << "executed";
    EXPECT_EQ(answer->values.mid(3), QStringList({"1", "1", "1.1003", "2", "tag"}));

    const QList<Received> pushes = pushesAfter(3);
    ASSERT_EQ(tokensOf(pushes), QList<qint16>({ORDER_AUDIT_TOKEN, NEW_OPEN_POSITION_TOKEN, SUMMARIES_CHANGED_TOKEN}));
    const OrderAuditRow a = audit(pushes[0]);
    EXPECT_EQ(a.status, "20");
    EXPECT_EQ(a.orderId, answer->values[0]);
    EXPECT_EQ(QStringList({a.account, a.symbolId, a.side, a.newBuy}), QStringList({"101", "2", "1", "1.1003"}));
    PosRow p;
    splitPosRow(pushes[1].values.value(2), p);
    EXPECT_EQ(QString::number(p.ticket), a.ioId);
    EXPECT_EQ(p.lots, 1);
    EXPECT_EQ(p.price, 1.1003);
    EXPECT_EQ(pushes[2].values.mid(0, 2), QStringList({"10", "101"}));
    EXPECT_EQ(broker.data().positions.size(), 5);
}

// A symbol's margin per lot moves its account's requirement as positions open and close.
TEST_F(BrokerTrading, OpeningAndClosingMoveTheMargin)
{
    for (BrokerSymbol &s : broker.data().symbols)
        s.margin = s.id == 2 ? -1000 : 0;
    const double before = broker.data().account(101)->marginReq;
    const auto bought = alice->ask(NEW_ORDER_TOKEN, marketOrder(2, 1, "1.5", "1.1003"));
    ASSERT_TRUE(bought);
    const QList<Received> pushes = pushesAfter(3);
    EXPECT_EQ(broker.data().account(101)->marginReq, before - 1500);
    const QString ticket = audit(pushes[0]).ioId;
    ASSERT_TRUE(alice->ask(CLOSE_POS_ORDER_TOKEN, {"10", "101", ticket, "2", "1.1", "1", "0.5", "10", "10000", "0",
                                                   "10:00:00", "a", "tag"}));
    pushesAfter(2);
    EXPECT_EQ(broker.data().account(101)->marginReq, before - 1000);
}

// An order whose margin the free margin does not cover is refused for lack of money (-2) with no
// push; one it covers is executed and its margin counts against the next; an order that takes
// no margin is never refused for it.
TEST_F(BrokerTrading, AMarketOrderBeyondTheFreeMarginIsRefusedForLackOfMoney)
{
    for (BrokerSymbol &s : broker.data().symbols)
        s.margin = s.id == 2 ? -1000 : 0;
    // Account 101: balance 10237, credit 500, margin requirement 400 and a floating profit of
    // 700 (500 on 5001, 200 on 5002): 11837 free. An order needs its margin and the spread it
    // opens with (30 a lot of EURUSD).
    const auto ask = [this](qint32 symbol, qint32 side, const QString &lots, const QString &price) {
        const auto answer = alice->ask(NEW_ORDER_TOKEN, marketOrder(symbol, side, lots, price));
        return answer ? answer->values.value(0) : QString("none");
    };
    EXPECT_EQ(ask(2, 1, "11.5", "1.1003"), "-2"); // 11837 - 11500 - 345
    const QString taken = ask(2, 1, "11.3", "1.1003"); // 198 left, which the booked figures lack
    EXPECT_GT(taken.toInt(), 0);
    EXPECT_EQ(audit(pushesAfter(3)[0]).orderId, taken) << "no push for the refused order";
    EXPECT_EQ(ask(2, -1, "0.2", "1.1"), "-2"); // 198 - 200 - 6
    EXPECT_GT(ask(2, -1, "0.1", "1.1").toInt(), 0); // 198 - 100 - 3
    EXPECT_GT(ask(3, 1, "5", "1.2504").toInt(), 0); // GBPUSD takes no margin
    EXPECT_EQ(broker.data().positions.size(), 7);
}

TEST_F(BrokerTrading, ARuleRefusesAboveItsAmountWithItsReturnCode)
{
    const auto refused = alice->ask(NEW_ORDER_TOKEN, marketOrder(3, -1, "6", "1.25"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->values.value(0), "-2");
    const auto passed = alice->ask(NEW_ORDER_TOKEN, marketOrder(3, -1, "5", "1.25"));
    ASSERT_TRUE(passed);
    EXPECT_GT(passed->values.value(0).toInt(), 0);
    const QList<Received> pushes = pushesAfter(3);
    EXPECT_EQ(audit(pushes[0]).orderId, passed->values[0]) << "no push for the refused order";
}

TEST_F(BrokerTrading, ARequoteWaitsForTheClientsAnswer)
{
    // GOLD is requoted 20 pips (of 0.01) against the client.
    const auto buy = alice->ask(NEW_ORDER_TOKEN, marketOrder(4, 1, "1", "2001"));
    ASSERT_TRUE(buy);
    const QString orderId = buy->values.value(0);
    EXPECT_EQ(buy->values.value(1), "2") << "held for the client's answer, not executed";
    QList<Received> pushes = pushesAfter(1);
    ASSERT_EQ(tokensOf(pushes), QList<qint16>({ORDER_AUDIT_TOKEN}));
    OrderAuditRow a = audit(pushes[0]);
    EXPECT_EQ(QStringList({a.orderId, a.status, a.newBuy, a.oldBuy}), QStringList({orderId, "30", "2001.2", "2001"}));

    const auto accepted = alice->ask(ACCEPT_ORDER_TOKEN, {"10", "101", orderId, "2001.2", "10"});
    ASSERT_TRUE(accepted);
    ASSERT_EQ(accepted->values.size(), 11);
    EXPECT_EQ(accepted->values[0], orderId);
    EXPECT_EQ(accepted->values[2], "2001.2");
    pushes = pushesAfter(3);
    ASSERT_EQ(tokensOf(pushes), QList<qint16>({ORDER_AUDIT_TOKEN, NEW_OPEN_POSITION_TOKEN, SUMMARIES_CHANGED_TOKEN}));
    a = audit(pushes[0]);
    EXPECT_EQ(QStringList({a.status, a.ioId, a.newBuy}), QStringList({"20", accepted->values[1], "2001.2"}));

    // A sell requote moves down; rejected or expired, the order is refused by its audit, and a
    // late accept finds nothing.
    for (const qint16 answer : {REJECT_ORDER_TOKEN, TIMER_EXPIRED_TOKEN}) {
        const auto sell = alice->ask(NEW_ORDER_TOKEN, marketOrder(4, -1, "1", "2000.5"));
        ASSERT_TRUE(sell);
        a = audit(pushesAfter(1)[0]);
        EXPECT_EQ(QStringList({a.status, a.newSell}), QStringList({"31", "2000.3"}));
        EXPECT_EQ(alice->ask(answer, {"10", "101", sell->values[0]})->values, QStringList{sell->values[0]});
        a = audit(pushesAfter(1)[0]);
        EXPECT_EQ(QStringList({a.orderId, a.status}),
                  QStringList({sell->values[0], answer == REJECT_ORDER_TOKEN ? "45" : "44"}));
        EXPECT_EQ(alice->ask(ACCEPT_ORDER_TOKEN, {"10", "101", sell->values[0], "2000.3", "10"})->values.value(1), "0");
    }
    alice->ask(GET_SUMMARIES_TOKEN, {"10", "101"});
    EXPECT_TRUE(alice->pushes.isEmpty());
    EXPECT_EQ(broker.data().positions.size(), 5);
}

TEST_F(BrokerTrading, ClosingAnswersPerPositionAndPushesTheirChange)
{
    const auto closed = alice->ask(CLOSE_POS_ORDER_TOKEN, {"10", "101", "5001,5002,9999", "2,4,2", "1.1,2001,1.1",
                                                           "1,1,1", "1,0.2,1", "10", "10000", "0", "10:00:00",
                                                           "a,b,c", "tag"});
    ASSERT_TRUE(closed);
    const QStringList rets = closed->values.value(0).split(',');
    ASSERT_EQ(rets.size(), 3);
    EXPECT_GT(rets[0].toInt(), 0);
    EXPECT_EQ(rets[2], "-10") << "a ticket not held";
    EXPECT_EQ(closed->values.mid(5), QStringList({"5001,5002,9999", "1,0.2,1", "1,-1,0", "1.1,2001,1.1", "2,4,2", "tag"}));

    const QList<Received> pushes = pushesAfter(3);
    ASSERT_EQ(tokensOf(pushes), QList<qint16>({CLOSE_OPEN_POSITION_TOKEN, CLOSE_OPEN_POSITION_TOKEN, SUMMARIES_CHANGED_TOKEN}));
    EXPECT_EQ(pushes[0].values.mid(0, 5), QStringList({"10", "101", rets[0], "5001", ""})) << "closed in full";
    PosRow reduced;
    splitPosRow(pushes[1].values.value(4), reduced);
    EXPECT_EQ(reduced.ticket, 5002);
    EXPECT_DOUBLE_EQ(reduced.lots, 0.3);

    const auto hedged = alice->ask(CLOSE_HEDGE_TOKEN, {"10", "101", "5002", "5003", "0.3", "1", "2", "10", "0"});
    EXPECT_EQ(hedged->values, QStringList({"-10", "5002", "5003"})) << "5003 is account 102's";
}

TEST_F(BrokerTrading, CloseByHedgeClosesBothPositionsAndDeliveryItemsComeAsRows)
{
    ASSERT_TRUE(alice->ask(NEW_ORDER_TOKEN, marketOrder(2, -1, "1", "1.1")));
    const QString ticket = audit(pushesAfter(3)[0]).ioId;
    const auto hedged = alice->ask(CLOSE_HEDGE_TOKEN, {"10", "101", "5001", ticket, "1", "1", "2", "10", "0"});
    ASSERT_TRUE(hedged);
    EXPECT_EQ(hedged->values, QStringList({"1", "5001", ticket}));
    const QList<Received> pushes = pushesAfter(3);
    ASSERT_EQ(tokensOf(pushes), QList<qint16>({CLOSE_OPEN_POSITION_TOKEN, CLOSE_OPEN_POSITION_TOKEN, SUMMARIES_CHANGED_TOKEN}));
    EXPECT_EQ(pushes[1].values.value(3), ticket);
    // The pair's profit, bought at 1.0950 and sold at 1.1, is booked: 250.5 and 500 of net profit.
    EXPECT_EQ(pushes[2].values.value(5), "750.5");
    EXPECT_EQ(broker.data().account(101)->netProfit, 750.5);

    const auto items = alice->ask(GET_DELIVERY_ITEMS_TOKEN, {"4"});
    ASSERT_TRUE(items && items->rows);
    EXPECT_EQ(items->table, qdc::ResultRows({{"4", "BAR1", "bar1.png", "Gold bar", "One ounce, cast", "0.01", "1"},
                                             {"4", "COIN", "coin.png", "Gold coin", "Quarter ounce", "0.0025", "0"}}));
    EXPECT_TRUE(alice->ask(GET_DELIVERY_ITEMS_TOKEN, {"2"})->noRows);
}

TEST_F(BrokerTrading, APlacedOrChangedPendingOrderIsPushedAsItsRowOnly)
{
    // An order audit would report the order executed; placing or changing it executes nothing.
    // Entry: client, account, symbol, lots, price, side, SL, TP, who, who id, dealer, tick, quote, tag, note.
    const auto placed = alice->ask(NEW_LIMIT_ORDER_TOKEN, {"10", "101", "2", "1", "1.05", "1", "", "", "10", "10000",
                                                           "0", "10:00:00", "09:59:58", "tag", "note"});
    ASSERT_TRUE(placed);
    const QString id = placed->values.value(0);
    ASSERT_GT(id.toInt(), 0);
    // Entry change: client, account, id, symbol, price, dealer, SL, TP, who, who id, lots, tick, quote, tag, note.
    const auto changed = alice->ask(UPDATE_LIMIT_ORDER_TOKEN, {"10", "101", id, "2", "1.04", "0", "", "", "10",
                                                               "10000", "2", "10:00:00", "09:59:58", "tag", "note"});
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->values.value(0), id);
    // SL/TP: client, account, ticket, symbol, lots, SL, TP, who, who id, dealer, tick, quote, tag.
    const auto slTp = alice->ask(NEW_SL_TP_TOKEN, {"10", "101", "5001", "2", "1", "1.05", "1.2", "10", "10000", "0",
                                                   "10:00:00", "09:59:58", "tag"});
    ASSERT_TRUE(slTp);
    ASSERT_GT(slTp->values.value(0).toInt(), 0);

    spinUntil([] { return false; }, 200); // anything more would have come by now
    const QList<Received> pushes = pushesAfter(3);
    EXPECT_EQ(tokensOf(pushes), QList<qint16>({NEW_PENDING_ORDER_TOKEN, NEW_PENDING_ORDER_TOKEN, NEW_PENDING_ORDER_TOKEN}));
    OrderRow row;
    splitOrderRow(pushes.value(1).values.value(2), row);
    EXPECT_EQ(QStringList({row.ticket, row.lots, row.price}), QStringList({id, "2", "1.04"}));
}

// Alice trades on account 101 while office, who sees every account, and bob, who sees only his
// own, are logged on over bare sockets that show every message the broker sends them.
class BrokerTradingWatched : public BrokerTrading
{
protected:
    BrokerTradingWatched()
    {
        officeSid = office.login("office", "backroom").value_or(0);
        bobSid = bob.login("bob", "hunter2").value_or(0);
        EXPECT_TRUE(officeSid && bobSid);
        alice->pushes.clear();
    }
    // What the watcher received up to the answer of a request it sends now: the broker handles
    // requests in the order they come, so whatever it sent before has arrived by then.
    QList<qint16> receivedBefore(RawClient &raw, qint32 sid)
    {
        raw.send(GET_VARIABLES_TOKEN, {"CLIENTAPI", "1"}, sid);
        const QStringList fence = variablesAnswer(broker.data().variables);
        QList<qint16> out;
        while (const auto m = raw.next()) {
            if (m->token == RESULT_TOKEN && m->params == fence)
                return out;
            out << m->token;
        }
        ADD_FAILURE() << "the watcher's request was not answered";
        return out;
    }
    // Alice's pushes since the last call, up to the answer of her next request, likewise.
    QList<qint16> alicesPushes()
    {
        EXPECT_TRUE(alice->ask(GET_VARIABLES_TOKEN, {"CLIENTAPI", "10"}));
        return tokensOf(std::exchange(alice->pushes, {}));
    }

    RawClient office{broker.port()};
    RawClient bob{broker.port()};
    qint32 officeSid = 0;
    qint32 bobSid = 0;
};

TEST_F(BrokerTradingWatched, AnAccountsChangesReachEverySessionThatSeesItOnceAndTheAnswerOnlyTheRequester)
{
    const struct
    {
        const char *what;
        qint16 token;
        QStringList params;
        QList<qint16> pushes;
    } requests[] = {
        {"market order", NEW_ORDER_TOKEN, marketOrder(2, 1, "1", "1.1003"),
         {ORDER_AUDIT_TOKEN, NEW_OPEN_POSITION_TOKEN, SUMMARIES_CHANGED_TOKEN}},
        {"close", CLOSE_POS_ORDER_TOKEN,
         {"10", "101", "5001", "2", "1.1", "1", "1", "10", "10000", "0", "10:00:00", "a", "tag"},
         {CLOSE_OPEN_POSITION_TOKEN, SUMMARIES_CHANGED_TOKEN}},
        {"entry order", NEW_LIMIT_ORDER_TOKEN,
         {"10", "101", "2", "1", "1.05", "1", "", "", "10", "10000", "0", "10:00:00", "09:59:58", "tag", "note"},
         {NEW_PENDING_ORDER_TOKEN}},
        {"entry order deleted", DELETE_LIMIT_ORDER_TOKEN, {"10", "101", "7001", "10", "10000", "0", "tag"},
         {DELETE_PENDING_ORDER_TOKEN}},
    };
    for (const auto &r : requests) {
        SCOPED_TRACE(r.what);
        const auto answer = alice->ask(r.token, r.params);
        ASSERT_TRUE(answer);
        EXPECT_EQ(alicesPushes(), r.pushes);
        EXPECT_EQ(receivedBefore(office, officeSid), r.pushes) << "the account's changes, without the answer";
        EXPECT_EQ(receivedBefore(bob, bobSid), QList<qint16>()) << "bob does not see account 101";
    }
}

// Only the requester holds a requote and answers it: the others hear of the position it opens.
TEST_F(BrokerTradingWatched, ARequoteStaysWithItsRequesterAndOnlyItsOutcomeReachesTheOthers)
{
    const auto buy = alice->ask(NEW_ORDER_TOKEN, marketOrder(4, 1, "1", "2001"));
    ASSERT_TRUE(buy);
    EXPECT_EQ(alicesPushes(), QList<qint16>({ORDER_AUDIT_TOKEN}));
    EXPECT_EQ(receivedBefore(office, officeSid), QList<qint16>());

    ASSERT_TRUE(alice->ask(ACCEPT_ORDER_TOKEN, {"10", "101", buy->values.value(0), "2001.2", "10"}));
    EXPECT_EQ(alicesPushes(), QList<qint16>({ORDER_AUDIT_TOKEN, NEW_OPEN_POSITION_TOKEN, SUMMARIES_CHANGED_TOKEN}));
    EXPECT_EQ(receivedBefore(office, officeSid), QList<qint16>({NEW_OPEN_POSITION_TOKEN, SUMMARIES_CHANGED_TOKEN}));

    const auto sell = alice->ask(NEW_ORDER_TOKEN, marketOrder(4, -1, "1", "2000.5"));
    ASSERT_TRUE(sell);
    ASSERT_TRUE(alice->ask(REJECT_ORDER_TOKEN, {"10", "101", sell->values.value(0)}));
    EXPECT_EQ(alicesPushes(), QList<qint16>({ORDER_AUDIT_TOKEN, ORDER_AUDIT_TOKEN}));
    EXPECT_EQ(receivedBefore(office, officeSid), QList<qint16>());
    EXPECT_EQ(receivedBefore(bob, bobSid), QList<qint16>());
}

// Who hears of an account follows each connection's logins: a connection logged in again as
// another user hears what that user sees, one whose login was refused or that was closed hears
// nothing, and a new connection of the same user hears each change once.
TEST_F(BrokerTradingWatched, WhoHearsOfAnAccountFollowsEachConnectionsLogins)
{
    const QList<qint16> changes{ORDER_AUDIT_TOKEN, NEW_OPEN_POSITION_TOKEN, SUMMARIES_CHANGED_TOKEN};
    const auto buy = [&] {
        ASSERT_TRUE(alice->ask(NEW_ORDER_TOKEN, marketOrder(2, 1, "1", "1.1003")));
        EXPECT_EQ(alicesPushes(), changes);
    };
    // Office's connection becomes bob's, bob's office's.
    const qint32 officeNowBob = office.login("bob", "hunter2").value_or(0);
    const qint32 bobNowOffice = bob.login("office", "backroom").value_or(0);
    ASSERT_TRUE(officeNowBob && bobNowOffice);
    buy();
    EXPECT_EQ(receivedBefore(office, officeNowBob), QList<qint16>());
    EXPECT_EQ(receivedBefore(bob, bobNowOffice), changes);

    // A refused login leaves the connection logged off: what happens meanwhile does not reach it.
    EXPECT_FALSE(bob.login("office", "wrong"));
    buy();
    const qint32 officeAgain = bob.login("office", "backroom").value_or(0);
    ASSERT_TRUE(officeAgain);
    EXPECT_EQ(receivedBefore(bob, officeAgain), QList<qint16>());

    QString error;
    ASSERT_TRUE(broker.cue("close office", error)) << error.toStdString();
    EXPECT_TRUE(bob.waitClosed());
    RawClient office2{broker.port()};
    const qint32 office2Sid = office2.login("office", "backroom").value_or(0);
    ASSERT_TRUE(office2Sid);
    buy();
    EXPECT_EQ(receivedBefore(office2, office2Sid), changes);
}

// Who sees an account is read from the data as it is at the change: a client and its account
// added under the office after the office logged on are the office's too.
TEST_F(BrokerTradingWatched, AnAccountAddedAfterTheLoginsReachesTheUsersAboveIt)
{
    const BrokerDataResult added = parseBrokerData("client id=1\nclient id=40 parent=1\n"
                                                   "account id=401 client=40 deposit=100000\n"
                                                   "user name=dave password=pw id=40");
    ASSERT_TRUE(added.data) << added.error.toStdString();
    BrokerData &data = broker.data();
    data.clients.append(added.data->clients.last());
    data.accounts += added.data->accounts;
    data.users += added.data->users;
    TestSession dave(broker.port(), "dave", "pw");
    ASSERT_TRUE(dave.login());
    QStringList order = marketOrder(2, 1, "1", "1.1003");
    order[0] = "40";
    order[1] = "401";
    ASSERT_TRUE(dave.ask(NEW_ORDER_TOKEN, order));
    const QList<qint16> changes{ORDER_AUDIT_TOKEN, NEW_OPEN_POSITION_TOKEN, SUMMARIES_CHANGED_TOKEN};
    EXPECT_EQ(receivedBefore(office, officeSid), changes);
    EXPECT_EQ(receivedBefore(bob, bobSid), QList<qint16>());
    EXPECT_EQ(alicesPushes(), QList<qint16>());
}

TEST(BrokerTradingData, RulesAndDeliveryItemsAreReadAndChecked)
{
    const QString base = "symbol id=2 name=EURUSD\n";
    const BrokerDataResult read = parseBrokerData(base + "rule kind=MO symbol=2 code=-5\n"
                                                         "rule kind=MO symbol=2 requote=3 above=1.5\n"
                                                         "delivery symbol=2 id=X\n");
    ASSERT_TRUE(read.data) << read.error.toStdString();
    ASSERT_EQ(read.data->rules.size(), 2);
    EXPECT_EQ(read.data->rules[0].code, -5);
    EXPECT_EQ(read.data->rules[1].requote, 3);
    EXPECT_EQ(read.data->rules[1].above, 1.5);
    ASSERT_EQ(read.data->deliveryItems.size(), 1);
    EXPECT_EQ(read.data->deliveryItems[0].weight, "1");
    EXPECT_TRUE(read.data->deliveryItems[0].enabled);

    const std::pair<QString, const char *> bad[] = {
        {"rule kind=MO symbol=2", "either \"code\""},
        {"rule kind=MO symbol=2 code=-2 requote=3", "either \"code\""},
        {"rule kind=LO symbol=2 requote=3", "only market orders (MO) are requoted"},
        {"rule kind=market symbol=2 code=-2", "must be MO, LO, ST or CP"},
        {"rule kind=MO symbol=7 code=-2", "rule of an unknown symbol 7"},
        {"delivery symbol=2", "field \"id\" is missing"},
        {"delivery symbol=3 id=A", "delivery item of an unknown symbol 3"},
        {"delivery symbol=2 id=A weight=heavy", "\"weight\": \"heavy\" is not a number"},
    };
    for (const auto &[line, what] : bad) {
        const BrokerDataResult r = parseBrokerData(base + line);
        EXPECT_EQ(r.errorLine, 2) << line.toStdString();
        EXPECT_TRUE(r.error.contains(QLatin1String(what))) << r.error.toStdString();
    }
}

} // namespace
