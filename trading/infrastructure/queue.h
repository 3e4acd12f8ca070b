#pragma once
// The trading library's request queue: the general library's fixed ring of 5000 nodes, torn
// down by handing every node still queued to SafeRelease before the slot is emptied.

#include "trading/infrastructure/safe_object.h"

#include "general/queue.h"

namespace kestro {

using IQueueNode = qdg::IQueueNode;
using QueueStatus = qdg::QueueStatus;

class CQueue : public qdg::CQueue, public ISafeObject
{
public:
    CQueue() = default;
    ~CQueue() override;

    // Releases every queued node (its Deallocate runs when it has one) and empties the queue.
    // A fault from a node's Deallocate reaches the caller; the nodes after it stay queued.
    void Deallocate() override;
};

} // namespace kestro
