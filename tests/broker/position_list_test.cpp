// The broker's position list: what its index answers for an account is what a walk of the list
// finds, after the broker's own appends and erases and after any direct edit of the list.

#include "tests/support/broker/position_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

using Tickets = std::vector<qint32>;

BrokerPosition position(qint32 ticket, qint32 account)
{
    return {.ticket = ticket, .account = account};
}

// Accounts 1 to 3 interleaved; ticket 10 * account + n.
PositionList interleaved()
{
    return {position(11, 1), position(21, 2), position(12, 1), position(31, 3),
            position(22, 2), position(13, 1), position(32, 3), position(23, 2)};
}

Tickets indexed(const PositionList &list, qint32 account)
{
    Tickets tickets;
    list.forEachOf(account, [&](const BrokerPosition &p) { tickets.push_back(p.ticket); });
    return tickets;
}

Tickets walked(const PositionList &list, qint32 account)
{
    Tickets tickets;
    for (const BrokerPosition &p : list) {
        if (p.account == account)
            tickets.push_back(p.ticket);
    }
    return tickets;
}

Tickets all(const PositionList &list)
{
    Tickets tickets;
    for (qsizetype i = 0; i < list.size(); ++i)
        tickets.push_back(list[i].ticket);
    return tickets;
}

// Each account's positions through the index, taken before a walk of the list (which could
// make the index again), against that walk; and each position found by its ticket.
void expectIndexFollowsList(const PositionList &list, const std::string &edit)
{
    for (qint32 account = 1; account <= 4; ++account) {
        const Tickets viaIndex = indexed(list, account);
        Tickets found;
        for (const qint32 ticket : viaIndex) {
            const BrokerPosition *p = list.find(account, ticket);
            if (p && p->account == account && p->ticket == ticket)
                found.push_back(ticket);
        }
        EXPECT_EQ(viaIndex, walked(list, account)) << edit << ", account " << account;
        EXPECT_EQ(found, viaIndex) << edit << ", account " << account;
    }
}

// Every edit a test or cue makes, after the index was made, with and without a gap an erase left.
TEST(PositionList, TheIndexFollowsEveryDirectEdit)
{
    const struct
    {
        const char *edit;
        std::function<void(PositionList &)> apply;
    } cases[] = {
        {"append", [](PositionList &l) { l.append(position(14, 1)); }},
        {"<<", [](PositionList &l) { l << position(41, 4) << position(24, 2); }},
        {"removeAt", [](PositionList &l) { l.removeAt(0); }},
        {"removeIf", [](PositionList &l) { l.removeIf([](const BrokerPosition &p) { return p.account == 2; }); }},
        {"clear", [](PositionList &l) { l.clear(); }},
        {"assignment", [](PositionList &l) { l = PositionList{position(33, 3), position(15, 1)}; }},
        {"account moved by []", [](PositionList &l) { l[1].account = 1; }},
        {"ticket changed by []", [](PositionList &l) { l[0].ticket = 19; }},
        {"element replaced", [](PositionList &l) { l.first() = position(42, 4); }},
        {"last changed", [](PositionList &l) { l.last().account = 3; }},
        {"accounts changed by iteration",
         [](PositionList &l) {
             for (BrokerPosition &p : l)
                 p.account = p.account == 1 ? 3 : p.account;
         }},
    };
    for (const auto &c : cases) {
        for (const bool gap : {false, true}) {
            PositionList list = interleaved();
            expectIndexFollowsList(list, "before");
            if (gap) {
                ASSERT_TRUE(list.erase(2, 22));
            }
            c.apply(list);
            expectIndexFollowsList(list, std::string(c.edit) + (gap ? " after an erase" : ""));
        }
    }
}

// The broker's erases leave gaps that no reader sees: the order stays, appends go after the
// last position, and a copy taken with its gaps open reads the same.
TEST(PositionList, ErasesAndAppendsKeepTheOrder)
{
    PositionList list = interleaved();
    EXPECT_EQ(indexed(list, 1), (Tickets{11, 12, 13}));
    EXPECT_TRUE(list.erase(1, 12));
    EXPECT_FALSE(list.erase(1, 12)); // gone
    EXPECT_FALSE(list.erase(2, 11)); // another account's ticket
    list.append(position(14, 1));
    EXPECT_TRUE(list.erase(3, 31));
    EXPECT_EQ(list.size(), 7);
    EXPECT_EQ(indexed(list, 1), (Tickets{11, 13, 14}));
    EXPECT_EQ(list.find(1, 12), nullptr);
    const PositionList copy = list;
    EXPECT_EQ(all(list), (Tickets{11, 21, 22, 13, 32, 23, 14}));
    EXPECT_EQ(all(copy), all(list));
    EXPECT_EQ(indexed(copy, 2), (Tickets{21, 22, 23}));
}

// Erasing most positions closes the gaps on the way; what is left keeps its order and its index.
TEST(PositionList, ManyErasesLeaveTheRestInOrder)
{
    PositionList list;
    for (qint32 n = 0; n < 100; ++n)
        list.append(position(1000 + n, 1 + n % 3));
    Tickets kept;
    for (qint32 n = 0; n < 100; ++n) {
        if (n % 10 == 3)
            kept.push_back(1000 + n);
        else
            ASSERT_TRUE(list.erase(1 + n % 3, 1000 + n));
    }
    EXPECT_EQ(indexed(list, 1), (Tickets{1003, 1033, 1063, 1093}));
    EXPECT_EQ(all(list), kept);
    EXPECT_EQ(list.size(), 10);
}

} // namespace
