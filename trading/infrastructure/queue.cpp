#include "trading/infrastructure/queue.h"

#include "platform/fault.h"

namespace kestro {

CQueue::~CQueue()
{
    try {
        Deallocate();
    } catch (const platform::Fault &) {
        // Nothing can be reported from here; the slots are dropped below all the same.
    }
}

void CQueue::Deallocate()
{
    for (std::shared_ptr<IQueueNode> node : Elements())
        SafeRelease(node);
    Clear();
}

} // namespace kestro
