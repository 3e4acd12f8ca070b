/*
 * Keeps the queue as a ring over slots made on demand: m_front and m_rear move forward modulo
 * Capacity, and only m_count tells empty from full.
 */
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

CQueue::CQueue() = default;

QueueStatus CQueue::Enqueue(std::shared_ptr<IQueueNode> j)
{
    if (isFullQueue())
        return QueueStatus::OVERFLOW;
    // The rear wraps from 4999 to 0. The first enqueue moves it from -1 to 0, where the slot
    // vector is still empty and grows by one.
    m_rear = (m_rear + 1) % Capacity;
    if (size_t(m_rear) == m_slots.size())
        m_slots.push_back(std::move(j));
    else
        m_slots[size_t(m_rear)] = std::move(j);
    ++m_count;
    return QueueStatus::SUCCESS;
}

QueueStatus CQueue::Dequeue()
{
    if (isEmptyQueue())
        return QueueStatus::UNDERFLOW;
    // Releases the queue's reference at once rather than when the slot is next written.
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
    m_slots.clear();
    m_front = 0;
    m_rear = -1;
    m_count = 0;
}

QList<std::shared_ptr<IQueueNode>> CQueue::Elements() const
{
    QList<std::shared_ptr<IQueueNode>> all(m_slots.begin(), m_slots.end());
    all.resize(Capacity); // the slots not reached yet are empty
    return all;
}

} // namespace qdg
