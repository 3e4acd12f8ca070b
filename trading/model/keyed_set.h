#pragma once
// The members every keyed set of the trading model shares: lookup by key or position (a missing
// entry gives no object), count, enumeration in insertion order, and removal that either runs
// the removed object's release step (sets that own their objects) or simply drops it.

#include "trading/infrastructure/safe_object.h"
#include "trading/model/keyed_collection.h"

#include <QList>

#include <type_traits>

namespace kestro {

// A copy of the objects as they stand now, for loops that may change the collection.
template <typename T>
QList<std::shared_ptr<T>> snapshotOf(const KeyedCollection<T> &items)
{
    return QList<std::shared_ptr<T>>(items.begin(), items.end());
}

// Empties the collection, then runs each former entry's release step in order. The collection
// is emptied first so that a release step looking back into it finds nothing half-torn.
template <typename T>
void releaseAll(KeyedCollection<T> &items)
{
    QList<std::shared_ptr<T>> all = snapshotOf(items);
    items.Clear();
    if constexpr (std::is_polymorphic_v<T>) {
        for (auto &p : all)
            SafeRelease(p);
    }
}

enum class OnRemove { Drop, Release };

template <typename T, OnRemove Removal = OnRemove::Drop>
class KeyedSet
{
public:
    using Ptr = std::shared_ptr<T>;

    Ptr Item(const QString &key) const { return m_items.Item(key); }
    Ptr Item(int position) const { return m_items.ItemAt(position); }
    qint32 Count() const { return m_items.Count(); }
    // The objects as they stand now; changing the set while walking the copy is safe.
    QList<Ptr> NewEnum() const { return snapshotOf(m_items); }
    const KeyedCollection<T> &Items() const { return m_items; }

    // A missing key or position does nothing.
    void Remove(const QString &key)
    {
        releaseOnRemove(m_items.Item(key));
        m_items.Remove(key);
    }
    void Remove(int position)
    {
        releaseOnRemove(m_items.ItemAt(position));
        m_items.RemoveAt(position);
    }

protected:
    KeyedCollection<T> m_items;

private:
    static void releaseOnRemove(Ptr found)
    {
        if constexpr (Removal == OnRemove::Release)
            SafeRelease(found);
    }
};

} // namespace kestro
