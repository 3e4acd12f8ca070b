#include "general/queue.h"

namespace qdg {

IQueueNode::~IQueueNode() = default;

QString IQueueNode::ID() const
{
    return QString();
}

QString IQueueNode::toString() const
{
    return QString();
}

CQueue::CQueue() : m_slots(Capacity) {}

QueueStatus CQueue::Enqueue(std::shared_ptr<IQueueNode> j)
{
    if (isFullQueue())
        return QueueStatus::OVERFLOW;
    m_rear = (m_rear + 1) % Capacity;
    m_slots[m_rear] = std::move(j);
    ++m_count;
    return QueueStatus::SUCCESS;
}

QueueStatus CQueue::Dequeue()
{
    if (isEmptyQueue())
        return QueueStatus::UNDERFLOW;
    m_slots[m_front].reset();
    m_front = (m_front + 1) % Capacity;
    --m_count;
    return QueueStatus::SUCCESS;
}

QueueStatus CQueue::Top(std::shared_ptr<IQueueNode> &x) const
{
    if (isEmptyQueue())
        return QueueStatus::UNDERFLOW;
    x = m_slots[m_front];
    return QueueStatus::SUCCESS;
}

void CQueue::Clear()
{
    for (auto &slot : m_slots)
        slot.reset();
    m_front = 0;
    m_rear = -1;
    m_count = 0;
}

QList<std::shared_ptr<IQueueNode>> CQueue::Elements() const
{
    return QList<std::shared_ptr<IQueueNode>>(m_slots.begin(), m_slots.end());
}

} // namespace qdg
