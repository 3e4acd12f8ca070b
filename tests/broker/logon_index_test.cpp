// The broker's index of logged-on connections by node: what a change of an account reaches, and
// in which order.

#include "tests/support/broker/logon_index.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

using Nodes = std::vector<qint32>;
using Connections = std::vector<int>;

// Connections 0 to 5 log in out of order on nodes 1 to 3; the order of sending is the order of
// the connections, whatever the order of the logins and of the nodes asked for.
TEST(LogonIndex, GivesTheConnectionsOnTheNodesInTheirOrder)
{
    LogonIndex index;
    for (const auto &[connection, node] : {std::pair{4, 1}, {1, 2}, {5, 2}, {0, 1}, {3, 3}, {2, 1}})
        index.add(connection, node);
    const struct
    {
        Nodes nodes;
        Connections reached;
    } cases[] = {
        {{1}, {0, 2, 4}},
        {{2, 1}, {0, 1, 2, 4, 5}},
        {{3, 2, 1}, {0, 1, 2, 3, 4, 5}},
        {{7, 3}, {3}},
        {{}, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(index.on(c.nodes), c.reached) << testing::PrintToString(c.nodes);
}

// A connection is on one node at a time: a new login moves it, a logoff takes it out.
TEST(LogonIndex, ALoginMovesAConnectionAndALogoffTakesItOut)
{
    LogonIndex index;
    index.add(0, 1);
    index.add(1, 1);
    index.add(0, 2);
    EXPECT_EQ(index.on(Nodes{1}), Connections{1});
    EXPECT_EQ(index.on(Nodes{2}), Connections{0});
    index.remove(1);
    index.remove(1); // twice: a close after the socket dropped
    EXPECT_EQ(index.on(Nodes{1, 2}), Connections{0});
    index.remove(0);
    EXPECT_EQ(index.on(Nodes{1, 2}), Connections{});
}

} // namespace
