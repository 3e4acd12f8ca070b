// The broker's data file: what a sound file yields, how a bad line is named, and the made-up
// files for scale runs.

#include "tests/support/broker/broker_data.h"
#include "tests/support/broker/broker_generate.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The macro is pasted onto the literal, so it must expand to a string literal.
const QString SampleFile = QStringLiteral(MARVANE_SOURCE_DIR "/tests/data/sample.broker");

BrokerData sample()
{
    // A failed read is reported as a test failure but still yields an empty BrokerData, so the
    // test goes on to its own checks.
    BrokerDataResult read = readBrokerDataFile(SampleFile);
    EXPECT_TRUE(read.data) << read.error.toStdString();
    return read.data.value_or(BrokerData{});
}

TEST(BrokerData, SampleFileHoldsItsRecords)
{
    const BrokerData data = sample();
    // summary gives the count of each kind of record, in this fixed order.
    EXPECT_EQ(data.summary(), "users 4 clients 4 accounts 3 symbols 4 positions 4 orders 2");
    EXPECT_EQ(data.variables.globals, "1,0,10,2,0,30,60,,2");
    EXPECT_EQ(data.variables.exceptionTokens, "107,113");
    EXPECT_EQ(data.variables.gmtOffset, 2);
    EXPECT_EQ(data.users[0].privs, "1,2,3,4");
    EXPECT_EQ(data.clients[0].first, "Main office");
    EXPECT_EQ(data.positions[1].note, "hedge");
    // Number cells of a symbol go out as the file writes them.
    EXPECT_EQ(data.symbols[1].row.ask, "1.1003");
    EXPECT_EQ(data.symbols[1].row.pipLocation, "-4");
    EXPECT_EQ(data.symbols[3].row.requotable, "1");
    EXPECT_EQ(data.ticks.size(), 2);

    // "*" gives a client every symbol that has no line of its own, in its place in the file;
    // the own line wins.
    const QList<BrokerParam> alice = data.paramsOf(10);
    // Client 10 has its own lines plus the star line, which together cover four symbols.
    ASSERT_EQ(alice.size(), 4);
    QList<qint32> symbols;
    for (const BrokerParam &p : alice)
        symbols << p.symbol;
    EXPECT_EQ(symbols, QList<qint32>({1, 2, 3, 4}));
    EXPECT_EQ(alice[1].spread, "2");
    EXPECT_EQ(alice[3].spread, "50");

    // A subtree lists the node itself first and then its descendants; a leaf gives only itself,
    // and an id that is no client gives an empty list.
    EXPECT_EQ(data.subtree(1), QList<qint32>({1, 10, 20, 30}));
    EXPECT_EQ(data.subtree(20), QList<qint32>({20}));
    EXPECT_TRUE(data.subtree(99).isEmpty());
}

TEST(BrokerData, DefaultsFillWhatALineLeavesOut)
{
    // Each line gives only its required fields; the checks below read what the defaults filled in.
    const BrokerDataResult read = parseBrokerData("symbol id=2 name=EURUSD\n"
                                                  "client id=5\n"
                                                  "user name=u password=\"\" id=5\n"
                                                  "account id=7 client=5\n");
    ASSERT_TRUE(read.data) << read.error.toStdString();
    const BrokerData &data = *read.data;
    // With no variables line at all, the variables still hold their defaults.
    EXPECT_EQ(data.variables.versions, "10,5,2");
    EXPECT_EQ(data.variables.priceStep, 3);
    // password="" gives an empty value and does not count as a missing field.
    EXPECT_EQ(data.users[0].password, "");
    // A symbol row has 35 cells even when its line gives only id and name.
    EXPECT_EQ(data.symbols[0].row.cells().size(), 35);
    EXPECT_TRUE(data.accounts[0].margin);
    // With no param line, the client has no parameters for any symbol.
    EXPECT_TRUE(data.paramsOf(5).isEmpty());
}

TEST(BrokerData, ABadLineIsNamedAndRefusesTheFile)
{
    const QString good = QStringLiteral("symbol id=2 name=EURUSD\nclient id=5\n");
    // name labels the trace, line is the line the error must name, and what is a piece the message
    // must contain.
    struct Case
    {
        const char *name;
        QString text;
        int line;
        const char *what;
    };
    const Case cases[] = {
        {"unknown kind", good + "trader id=1", 3, "unknown kind \"trader\""},
        {"unknown field", good + "account id=7 client=5 colour=red", 3, "unknown field \"colour\""},
        {"missing field", good + "account id=7", 3, "field \"client\" is missing"},
        {"not field=value", good + "account id=7 client", 3, "\"client\" is not field=value"},
        {"field twice", good + "account id=7 id=8 client=5", 3, "field \"id\" given twice"},
        {"not a number", good + "account id=7 client=5 deposit=lots", 3, "\"deposit\": \"lots\" is not a number"},
        {"not a whole number", good + "account id=7.5 client=5", 3, "\"id\": \"7.5\" is not a whole number"},
        {"symbol number", "symbol id=2 name=X bid=1.2.3", 1, "\"bid\": \"1.2.3\" is not a number"},
        {"duplicate symbol", good + "symbol id=2 name=GBPUSD", 3, "duplicate symbol id"},
        {"duplicate client", good + "client id=5", 3, "duplicate client id"},
        {"client 0", good + "client id=0", 3, "a client's id must not be 0"},
        {"duplicate user", good + "user name=a password=b id=5\nuser name=a password=c id=5", 4, "duplicate user"},
        {"duplicate ticket",
         good + "account id=7 client=5\nposition ticket=1 account=7 symbol=2 side=1 lots=1 price=1\n"
                "position ticket=1 account=7 symbol=2 side=1 lots=1 price=1",
         5, "duplicate position ticket"},
        {"duplicate parameters", good + "param client=5 symbol=*\nparam client=5 symbol=*", 4, "duplicate parameters"},
        {"second variables", "variables\nvariables", 2, "a second variables line"},
        {"open quote", good + "client id=6 first=\"Ann", 3, "a quote is not closed"},
        {"bad side", good + "account id=7 client=5\nposition ticket=1 account=7 symbol=2 side=2 lots=1 price=1", 4,
         "\"side\" must be 1 (buy) or -1 (sell)"},
        {"handshake", "variables handshake=0", 1, "handshake interval must be above 0"},
        // References are checked once the whole file is read: the referring line is named.
        {"account of an unknown client", good + "account id=7 client=6\n# later\nclient id=6\naccount id=8 client=9", 6,
         "account of an unknown client 9"},
        {"user of an unknown client", good + "user name=a password=b id=4", 3, "user of an unknown client 4"},
        {"unknown parent", good + "client id=6 parent=8", 3, "unknown parent 8"},
        {"position of an unknown symbol",
         good + "account id=7 client=5\nposition ticket=1 account=7 symbol=3 side=1 lots=1 price=1", 4,
         "position of an unknown symbol 3"},
        {"order of an unknown account", good + "order id=1 account=8 symbol=2 kind=LO side=1 lots=1 price=1", 3,
         "order of an unknown account 8"},
        {"parameters of an unknown symbol", good + "param client=5 symbol=9", 3, "parameters of an unknown symbol 9"},
        {"second walk", "walk every=5 seed=1\nwalk every=5 seed=2", 2, "a second walk line"},
        {"walk interval", "walk every=0 seed=1", 1, "interval must be above 0"},
        {"walk symbols", good + "walk every=5 seed=1 symbols=2,x", 3, "\"symbols\": \"x\" is not a whole number"},
        {"walk of an unknown symbol", good + "walk every=5 seed=1 symbols=2,4", 3, "walk of an unknown symbol 4"},
    };
    // Each bad file must give no data and must name its line twice, as errorLine and as the
    // message prefix. The message must also hold the reason.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BrokerDataResult read = parseBrokerData(c.text);
        EXPECT_FALSE(read.data);
        EXPECT_EQ(read.errorLine, c.line);
        EXPECT_TRUE(read.error.startsWith(QStringLiteral("line %1: ").arg(c.line))) << read.error.toStdString();
        EXPECT_TRUE(read.error.contains(QLatin1String(c.what))) << read.error.toStdString();
    }
}

TEST(BrokerData, AWalkLine)
{
    // every becomes everyMs, and symbols is a comma-separated list, here a single id.
    const BrokerDataResult read = parseBrokerData("symbol id=2 name=EURUSD\nwalk every=250 seed=42 symbols=2 steps=3");
    ASSERT_TRUE(read.data) << read.error.toStdString();
    ASSERT_TRUE(read.data->walk);
    EXPECT_EQ(read.data->walk->everyMs, 250);
    EXPECT_EQ(read.data->walk->seed, 42u);
    EXPECT_EQ(read.data->walk->symbols, QList<qint32>{2});
    EXPECT_EQ(read.data->walk->steps, 3);
    // Without a walk line, the optional stays empty.
    EXPECT_FALSE(parseBrokerData("symbol id=2 name=EURUSD").data->walk);
}

TEST(BrokerData, AParentLoopEndsTheSubtree)
{
    // Clients 1 and 2 are each other's parent, and 3 hangs under 2.
    const BrokerDataResult read = parseBrokerData("client id=1 parent=2\nclient id=2 parent=1\nclient id=3 parent=2");
    ASSERT_TRUE(read.data);
    // The walk from 1 still ends and lists each client once.
    EXPECT_EQ(read.data->subtree(1), QList<qint32>({1, 2, 3}));
}

// A node's lineage names exactly the nodes whose subtree holds it, loops and all.
TEST(BrokerData, ALineageNamesTheNodesWhoseSubtreeHoldsTheNode)
{
    // 2 under 1, 7 under 2; 3 and 4 a loop, 5 under it; 6 a loop of its own; 8 under a node that
    // is no client (the file refuses that, a test's change of the data does not).
    const BrokerDataResult read =
        parseBrokerData("client id=1\nclient id=2 parent=1\nclient id=3 parent=4\nclient id=4 parent=3\n"
                        "client id=5 parent=3\nclient id=6 parent=6\nclient id=7 parent=2\nclient id=8");
    ASSERT_TRUE(read.data) << read.error.toStdString();
    // This is a copy, so a parent can be set to a node that the parser would refuse.
    BrokerData data = *read.data;
    // The last client is 8, which now points at 99, a node that does not exist.
    data.clients.last().parent = 99;
    // A lineage lists the node first and then each ancestor going up.
    EXPECT_EQ(data.lineage(7), QList<qint32>({7, 2, 1}));
    // In the loop of 3 and 4, the lineage of 5 stops once it has visited each of them.
    EXPECT_EQ(data.lineage(5), QList<qint32>({5, 3, 4}));
    // An id that is no client has no lineage, not even itself.
    EXPECT_EQ(data.lineage(99), QList<qint32>());
    // Every pair is checked, including 99 and the self-loop of 6, so lineage and subtree agree on
    // each of these nodes.
    for (const qint32 node : {1, 2, 3, 4, 5, 6, 7, 8, 99}) {
        for (const qint32 root : {1, 2, 3, 4, 5, 6, 7, 8, 99}) {
            SCOPED_TRACE(testing::Message() << "node " << node << " root " << root);
            EXPECT_EQ(data.lineage(node).contains(root), data.subtree(root).contains(node));
        }
    }
}

// The lookups by id keep up with the lists as tests change them.
TEST(BrokerData, LookupsByIdFollowTheListsChanges)
{
    BrokerData data = *parseBrokerData("client id=1\nclient id=2 parent=1\nclient id=3 parent=2\n"
                                       "account id=7 client=2\naccount id=8 client=3").data;
    ASSERT_EQ(data.client(2)->parent, 1);
    // Client 1 moves from the front of the list to the back, and client(1) must find it there with
    // its new parent 3.
    BrokerClient moved = data.clients.takeFirst();
    moved.parent = 3;
    data.clients.append(moved);
    EXPECT_EQ(data.client(1)->parent, 3);
    EXPECT_EQ(data.client(2)->id, 2);
    // 2's parent is 1, 1's parent is now 3, and 3's parent is 2, so the lineage goes round the new
    // loop once and stops.
    EXPECT_EQ(data.lineage(2), QList<qint32>({2, 1, 3}));

    ASSERT_EQ(data.account(8)->client, 3);
    // A copy taken before the lists change, used later to restore them.
    const BrokerData before = data;
    data.accounts.removeFirst();
    // Removing account 7 moves account 8 to the front, and the lookup must still find it there.
    data.account(8)->deposit = 5;
    EXPECT_FALSE(data.account(7));
    EXPECT_EQ(before.account(8)->deposit, 0) << "a copy keeps its own records";
    // Assigning the copy back restores both accounts, and the lookups must follow the assigned
    // lists.
    data = before;
    EXPECT_EQ(data.account(7)->client, 2);
    EXPECT_EQ(data.account(8)->deposit, 0);
}

TEST(BrokerData, GeneratedFilesAreSoundAndRepeatable)
{
    BrokerGenerateOptions options;
    options.users = 3;
    options.symbols = 5;
    options.positions = 4;
    options.orders = 2;
    const QString text = generateBrokerData(options);
    // Generating twice with the same options must give identical text.
    EXPECT_EQ(generateBrokerData(options), text);
    const BrokerDataResult read = parseBrokerData(text);
    ASSERT_TRUE(read.data) << read.error.toStdString();
    // positions=4 and orders=2 are per user, so three users give 12 positions and 6 orders; there
    // is one more client than there are users.
    EXPECT_EQ(read.data->summary(), "users 3 clients 4 accounts 3 symbols 5 positions 12 orders 6");
    // Every user sees exactly its own account, and its client trades every symbol.
    for (const BrokerUser &u : read.data->users) {
        EXPECT_EQ(read.data->subtree(u.id), QList<qint32>{u.id});
        EXPECT_EQ(read.data->paramsOf(u.id).size(), 5);
    }

    QString error;
    // Options left out keep their defaults, and zero positions is allowed.
    EXPECT_TRUE(BrokerGenerateOptions::fromWords({"users=2", "positions=0"}, error));
    // A negative count, zero symbols, an unknown option, a non-number and a word without "=" are
    // each refused, and the error names the word.
    for (const char *bad : {"users=-1", "symbols=0", "size=3", "users=many", "users"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(BrokerGenerateOptions::fromWords({QLatin1String(bad)}, error));
        EXPECT_TRUE(error.contains(QLatin1String(bad)));
    }
}

} // namespace
