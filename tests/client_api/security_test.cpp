// The client API's privilege table.

#include "client_api/protocol/security.h"
#include "platform/fault.h"

#include <gtest/gtest.h>

#include <set>

using orbiton::CSecurity;

namespace {

// Probes ids 1 to 200, the range that answers; the other test shows that 0, -1 and 201 fault
// instead.
std::set<int> held(const CSecurity &s)
{
    std::set<int> ids;
    for (int id = 1; id <= 200; ++id)
        if (s.UserHasPriv(orbiton::PrivsEnum(id)))
            ids.insert(id);
    return ids;
}

// The cases run in order on one object, so each expected set also shows that no id from the
// earlier list survives. "5.6,2.5,   7" gives {6, 2, 7}: values are rounded, and spaces are
// allowed. "5,0" faults but still holds 5, so ids before the bad one are kept and
// ExecuteSecurityPrivs is not emitted.
TEST(SecurityTest, ListsReplaceTheTable)
{
    const struct
    {
        QString list;
        std::set<int> expected;
        bool faults;
    } cases[] = {
        {"", {}, false},
        {"3,71,200", {3, 71, 200}, false},
        {"5.6,2.5,   7", {6, 2, 7}, false},
        {"93,94,95,96", {93, 94, 95, 96}, false},
        {"4,4", {4}, false},
        {"5,0", {5}, true},
        {"5,", {5}, true},
        {"5,201", {5}, true},
    };
    CSecurity s;
    int executed = 0;
    // Counts emissions, so each case can require exactly one on success and none on a fault.
    s.ExecuteSecurityPrivs.connect([&] { ++executed; });
    s.UserHasThesePrivs("1,2,3,150"); // a second call replaces the first
    for (const auto &c : cases) {
        executed = 0;
        bool faulted = false;
        try {
            s.UserHasThesePrivs(c.list);
        } catch (const platform::Fault &) {
            faulted = true;
        }
        EXPECT_EQ(faulted, c.faults) << c.list.toStdString();
        EXPECT_EQ(executed, c.faults ? 0 : 1) << c.list.toStdString();
        EXPECT_EQ(held(s), c.expected) << c.list.toStdString();
    }
}

TEST(SecurityTest, OnlyIdsOfTheTableHaveAnAnswer)
{
    CSecurity s;
    // Ids outside 1 to 200 throw instead of answering false, unlike a valid id missing from the
    // list.
    s.UserHasThesePrivs("1,200");
    EXPECT_TRUE(s.UserHasPriv(orbiton::OpenAccountsPriv));
    EXPECT_FALSE(s.UserHasPriv(orbiton::SystemDealers_DeleteGroupPriv));
    for (int id : {0, -1, 201})
        EXPECT_THROW(s.UserHasPriv(orbiton::PrivsEnum(id)), platform::Fault) << id;
}

} // namespace
