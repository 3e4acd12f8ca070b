#pragma once
// A first-in-first-out queue of nodes with a fixed capacity of 5000, kept as a ring of slots.
// A slot is made when the ring first reaches it: a session holds one queue and rarely more than
// a few requests, so thousands of sessions do not each carry 5000 empty slots. Full and empty
// are answered with QueueStatus, never with a fault.

// glibc's <math.h> defines OVERFLOW and UNDERFLOW as macros; take it in first and drop them so
// the enumerators below keep their names whatever is included later.
#include <math.h>
#undef OVERFLOW
#undef UNDERFLOW

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace qdg {

// A node that can wait in a CQueue. The queue never calls these members.
class IQueueNode
{
public:
    virtual ~IQueueNode();
    virtual QString ID() const;
    virtual QString toString() const;
};

enum class QueueStatus { OVERFLOW = 0, UNDERFLOW = 1, SUCCESS = 2 };

class CQueue
{
public:
    static constexpr int Capacity = 5000;

    CQueue();

    // Takes a reference to the node at the rear; OVERFLOW when full. An empty node is queued too.
    QueueStatus Enqueue(std::shared_ptr<IQueueNode> j);
    // Drops the front node (read it with Top first); UNDERFLOW when empty.
    QueueStatus Dequeue();
    // x := the front node, which stays queued; UNDERFLOW (x unchanged) when empty.
    QueueStatus Top(std::shared_ptr<IQueueNode> &x) const;
    void Clear();
    bool isEmptyQueue() const { return m_count == 0; }
    bool isFullQueue() const { return m_count == Capacity; }
    // The number of queued nodes, as a double.
    QVariant Count() const { return QVariant(double(m_count)); }
    // A copy of all 5000 slots in slot order (not queue order), empty ones included;
    // element 0 is slot 1.
    QList<std::shared_ptr<IQueueNode>> Elements() const;

private:
    // The slots the ring has reached, in slot order; at most Capacity. The ring's rear moves one
    // slot at a time, so the next slot is always a made one or the one after the last.
    std::vector<std::shared_ptr<IQueueNode>> m_slots;
    int m_front = 0; // slot of the oldest node (0-based)
    int m_rear = -1; // slot of the newest node (0-based); -1 before the first enqueue
    int m_count = 0;
};

} // namespace qdg
