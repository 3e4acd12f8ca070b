// Releasing owners: SafeRelease, Deallocate run twice, a parent and child that hold each other,
// and the queue handing its nodes to SafeRelease.

#include "trading/infrastructure/queue.h"
#include "trading/infrastructure/safe_object.h"

#include "test_helpers.h"

#include <vector>

using namespace kestro;

namespace {

// A tree node that holds its children and, counted, its parent: a cycle only Deallocate breaks.
struct Node : IQueueNode, ISafeObject
{
    std::shared_ptr<Node> parent;
    std::vector<std::shared_ptr<Node>> children;
    int deallocations = 0;
    bool failDeallocate = false;

    void Deallocate() override
    {
        if (failDeallocate)
            throw platform::Fault(platform::FaultKind::Object, QStringLiteral("refused"));
        ++deallocations;
        for (auto &child : children)
            SafeRelease(child);
        children.clear();
        parent.reset();
    }
};

struct Plain : IQueueNode
{
};

// A parent holding one child that holds it back; the caller keeps only the parent.
struct Family
{
    std::shared_ptr<Node> parent = std::make_shared<Node>();
    std::weak_ptr<Node> parentAlive = parent;
    std::weak_ptr<Node> childAlive;

    Family()
    {
        auto child = std::make_shared<Node>();
        child->parent = parent;
        parent->children.push_back(child);
        childAlive = child;
    }
};

} // namespace

TEST(CycleBreaking, ParentAndChildBothFreedAfterTheOwnersRelease)
{
    Family family;
    SafeRelease(family.parent);
    EXPECT_FALSE(family.parent);
    EXPECT_TRUE(family.parentAlive.expired());
    EXPECT_TRUE(family.childAlive.expired());
    SafeRelease(family.parent); // a second release of the emptied reference does nothing
}

TEST(CycleBreaking, DeallocateTwiceIsHarmless)
{
    auto node = std::make_shared<Node>();
    node->children.push_back(std::make_shared<Node>());
    node->Deallocate();
    node->Deallocate();
    EXPECT_EQ(node->deallocations, 2);
    EXPECT_TRUE(node->children.empty());
}

TEST(CycleBreaking, PlainObjectsAreOnlyDropped)
{
    auto plain = std::make_shared<Plain>();
    const std::weak_ptr<Plain> alive = plain;
    SafeRelease(plain);
    EXPECT_TRUE(alive.expired());
}

TEST(CycleBreaking, AFaultKeepsTheReference)
{
    auto node = std::make_shared<Node>();
    node->failDeallocate = true;
    EXPECT_FAULT(SafeRelease(node), platform::FaultKind::Object);
    EXPECT_TRUE(node);
}

TEST(CycleBreaking, QueueReleasesItsNodes)
{
    Family family;
    auto queue = std::make_shared<CQueue>();
    EXPECT_EQ(queue->Enqueue(family.parent), QueueStatus::SUCCESS);
    EXPECT_EQ(queue->Enqueue(std::make_shared<Plain>()), QueueStatus::SUCCESS);
    family.parent.reset();

    SafeRelease(queue);
    EXPECT_TRUE(family.parentAlive.expired());
    EXPECT_TRUE(family.childAlive.expired());
}

TEST(CycleBreaking, QueueTeardownRunsOnceMore)
{
    CQueue queue;
    auto node = std::make_shared<Node>();
    queue.Enqueue(node);
    queue.Deallocate();
    EXPECT_EQ(node->deallocations, 1);
    EXPECT_TRUE(queue.isEmptyQueue());
    queue.Deallocate();
    EXPECT_EQ(node->deallocations, 1);
}
