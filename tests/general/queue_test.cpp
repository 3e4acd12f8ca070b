/*
 * Tests CQueue, a ring of CQueue::Capacity shared node slots whose front and rear wrap, with the
 * first node stored in the first element of Elements(). Enqueue and Dequeue report SUCCESS,
 * OVERFLOW or UNDERFLOW instead of throwing. Top copies out the front node without removing it.
 * Node adds a number to IQueueNode so the tests can tell nodes apart.
 */
#include "general/queue.h"

#include <gtest/gtest.h>

using qdg::CQueue;
using qdg::IQueueNode;
using qdg::QueueStatus;

namespace {

struct Node : IQueueNode
{
    explicit Node(int n) : number(n) {}
    int number;
};

int numberOf(const std::shared_ptr<IQueueNode> &node)
{
    // Every node queued here is a Node, so the cast holds; an empty pointer gives -1.
    return node ? static_cast<const Node &>(*node).number : -1;
}

} // namespace

TEST(CQueue, NewQueueIsEmpty)
{
    CQueue queue;
    EXPECT_TRUE(queue.isEmptyQueue());
    EXPECT_FALSE(queue.isFullQueue());
    // Count is a QVariant holding a double, not an integer.
    EXPECT_EQ(queue.Count(), QVariant(0.0));
    EXPECT_EQ(queue.Count().typeId(), QMetaType::Double);
    std::shared_ptr<IQueueNode> x = std::make_shared<Node>(9);
    // On an empty queue Top leaves its argument untouched.
    EXPECT_EQ(queue.Top(x), QueueStatus::UNDERFLOW);
    EXPECT_EQ(numberOf(x), 9); // left as it was
    EXPECT_EQ(queue.Dequeue(), QueueStatus::UNDERFLOW);
    EXPECT_EQ(queue.Elements().size(), CQueue::Capacity);
    IQueueNode plain;
    EXPECT_EQ(plain.ID(), "");
    EXPECT_EQ(plain.toString(), "");
}

TEST(CQueue, FirstInFirstOutWithTop)
{
    CQueue queue;
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(queue.Enqueue(std::make_shared<Node>(i)), QueueStatus::SUCCESS);
    std::shared_ptr<IQueueNode> x, y;
    EXPECT_EQ(queue.Top(x), QueueStatus::SUCCESS);
    EXPECT_EQ(queue.Top(y), QueueStatus::SUCCESS);
    EXPECT_EQ(x, y);
    EXPECT_EQ(numberOf(x), 1);
    EXPECT_EQ(queue.Dequeue(), QueueStatus::SUCCESS);
    EXPECT_EQ(queue.Top(x), QueueStatus::SUCCESS);
    EXPECT_EQ(numberOf(x), 2);
    EXPECT_EQ(queue.Count(), QVariant(2.0));
}

TEST(CQueue, HoldsFiveThousandAndWraps)
{
    CQueue queue;
    auto first = std::make_shared<Node>(1);
    // The weak pointer shows whether the queue still holds the first node after it is dequeued.
    std::weak_ptr<Node> watch = first;
    EXPECT_EQ(queue.Enqueue(std::move(first)), QueueStatus::SUCCESS);
    for (int i = 2; i <= CQueue::Capacity; ++i)
        ASSERT_EQ(queue.Enqueue(std::make_shared<Node>(i)), QueueStatus::SUCCESS);
    EXPECT_TRUE(queue.isFullQueue());
    // At 5000 nodes a further Enqueue is refused and the last slot keeps node 5000.
    EXPECT_EQ(queue.Enqueue(std::make_shared<Node>(0)), QueueStatus::OVERFLOW);
    EXPECT_EQ(queue.Count(), QVariant(5000.0));
    EXPECT_EQ(numberOf(queue.Elements().last()), 5000);

    EXPECT_EQ(queue.Dequeue(), QueueStatus::SUCCESS);
    EXPECT_TRUE(watch.expired()); // the queue let go of the node
    EXPECT_EQ(queue.Enqueue(std::make_shared<Node>(5001)), QueueStatus::SUCCESS);
    EXPECT_EQ(numberOf(queue.Elements().first()), 5001); // the rear wrapped to slot 1

    std::shared_ptr<IQueueNode> x;
    for (int i = 2; i <= 5000; ++i)
        ASSERT_EQ(queue.Dequeue(), QueueStatus::SUCCESS);
    EXPECT_EQ(queue.Top(x), QueueStatus::SUCCESS); // the front wrapped to slot 1
    EXPECT_EQ(numberOf(x), 5001);

    queue.Clear();
    EXPECT_TRUE(queue.isEmptyQueue());
    EXPECT_EQ(queue.Enqueue(std::make_shared<Node>(7)), QueueStatus::SUCCESS);
    EXPECT_EQ(numberOf(queue.Elements().first()), 7); // after Clear the next node goes into slot 1
}

TEST(CQueue, ClearOnAFullQueueAndEmptySlots)
{
    CQueue queue;
    for (int i = 0; i < CQueue::Capacity; ++i)
        queue.Enqueue(std::make_shared<Node>(i));
    queue.Clear();
    EXPECT_TRUE(queue.isEmptyQueue());
    EXPECT_EQ(queue.Count(), QVariant(0.0));

    queue.Enqueue(std::make_shared<Node>(1));
    queue.Dequeue();
    // Dequeue empties the slot it leaves, so after one round trip every slot is empty again.
    for (const auto &slot : queue.Elements())
        EXPECT_EQ(slot, nullptr);

    // An empty node is queued and counted too.
    EXPECT_EQ(queue.Enqueue(nullptr), QueueStatus::SUCCESS);
    std::shared_ptr<IQueueNode> x = std::make_shared<Node>(3);
    EXPECT_EQ(queue.Top(x), QueueStatus::SUCCESS);
    EXPECT_EQ(x, nullptr);
    EXPECT_EQ(queue.Count(), QVariant(1.0));
}
