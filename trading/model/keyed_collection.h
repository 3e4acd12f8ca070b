#pragma once
// An insertion-ordered collection of shared objects with unique text keys, looked up by key or
// by position from 1. Lookups never fail: a missing key or position gives no object.

#include "platform/fault.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace kestro {

template <typename T>
class KeyedCollection
{
public:
    using Ptr = std::shared_ptr<T>;
    using const_iterator = typename std::vector<Ptr>::const_iterator;

    qint32 Count() const { return qint32(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

    // Appends under key; a key already present is refused with a fault and nothing changes.
    void Add(const Ptr &item, const QString &key)
    {
        if (m_positions.contains(key))
            throw platform::Fault(platform::FaultKind::InvalidArgument,
                                  QStringLiteral("Key '%1' is already in the collection").arg(key));
        m_positions.insert(key, m_items.size());
        m_items.push_back(item);
        m_keys.push_back(key);
    }

    Ptr Item(const QString &key) const
    {
        const Ptr *item = Find(key);
        return item ? *item : Ptr();
    }
    // position counts from 1
    Ptr ItemAt(qint64 position) const
    {
        const Ptr *item = FindAt(position);
        return item ? *item : Ptr();
    }
    // The entry itself, without taking a share of it: null when missing. Valid until the
    // collection changes.
    const Ptr *Find(const QString &key) const
    {
        const auto it = m_positions.constFind(key);
        return it == m_positions.cend() ? nullptr : &m_items[*it];
    }
    const Ptr *FindAt(qint64 position) const
    {
        if (position < 1 || position > qint64(m_items.size()))
            return nullptr;
        return &m_items[size_t(position - 1)];
    }
    bool Contains(const QString &key) const { return m_positions.contains(key); }

    // Removes the entry under key, when there is one.
    void Remove(const QString &key)
    {
        const auto it = m_positions.constFind(key);
        if (it == m_positions.cend())
            return;
        RemoveAt(qint64(*it) + 1);
    }
    void RemoveAt(qint64 position)
    {
        if (position < 1 || position > qint64(m_items.size()))
            return;
        const size_t index = size_t(position - 1);
        m_positions.remove(m_keys[index]);
        m_items.erase(m_items.begin() + qsizetype(index));
        m_keys.erase(m_keys.begin() + qsizetype(index));
        for (size_t i = index; i < m_keys.size(); ++i)
            m_positions[m_keys[i]] = i;
    }
    void Clear()
    {
        m_items.clear();
        m_keys.clear();
        m_positions.clear();
    }

    const_iterator begin() const { return m_items.cbegin(); }
    const_iterator end() const { return m_items.cend(); }

private:
    std::vector<Ptr> m_items;
    std::vector<QString> m_keys;
    QHash<QString, size_t> m_positions;
};

} // namespace kestro
