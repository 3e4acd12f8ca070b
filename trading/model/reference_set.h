#pragma once
// A keyed set of non-owning references (to accounts, to client nodes). A reference whose
// object has been released or freed is forgotten before any lookup, count or walk, so nothing
// reached through the set is ever an object its owner has torn down.

#include "trading/model/keyed_set.h"

namespace kestro {

// The object behind a non-owning reference, or no object once it is freed or its owner has
// run its release step (objects that can leave their owner tell so through isReleased()).
template <typename T>
std::shared_ptr<T> liveTarget(const std::weak_ptr<T> &ref)
{
    auto target = ref.lock();
    if (target && target->isReleased())
        return {};
    return target;
}

template <typename Ref>
class ReferenceSet : public ISafeObject
{
public:
    using Ptr = std::shared_ptr<Ref>;

    ~ReferenceSet() override { releaseAll(m_items); }

    Ptr Item(const QString &key) const
    {
        dropDeadReferences();
        return m_items.Item(key);
    }
    Ptr Item(int position) const
    {
        dropDeadReferences();
        return m_items.ItemAt(position);
    }
    qint32 Count() const
    {
        dropDeadReferences();
        return m_items.Count();
    }
    // The references as they stand now; changing the set while walking the copy is safe.
    QList<Ptr> NewEnum() const
    {
        dropDeadReferences();
        return snapshotOf(m_items);
    }
    const KeyedCollection<Ref> &Items() const
    {
        dropDeadReferences();
        return m_items;
    }
    // Drops the reference only; the object is not touched. A missing key does nothing.
    void Remove(const QString &key) { m_items.Remove(key); }
    void Remove(int position) { m_items.RemoveAt(position); }

    // Each reference lets go of its object; the objects stay whole.
    void Deallocate() override { releaseAll(m_items); }

protected:
    void dropDeadReferences() const
    {
        // Walked without taking a share in each reference: this runs on every lookup.
        for (qint32 pos = m_items.Count(); pos >= 1; --pos) {
            if (!m_items.begin()[pos - 1]->isLive())
                m_items.RemoveAt(pos);
        }
    }

    mutable KeyedCollection<Ref> m_items;
};

} // namespace kestro
