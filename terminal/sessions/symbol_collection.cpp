/*
 * Keeps entries, lower-cased keys and owners in parallel vectors in insertion order, plus a hash
 * from lower-cased key to place; lookups go through the hash.
 */
#include "terminal/sessions/symbol_collection.h"

namespace marvane {

bool SymbolCollection::Add(const QString &key, const orbiton::COSymbol &symbol, const void *owner)
{
    const QString folded = key.toLower();
    if (m_index.contains(folded))
        return false;
    // The place is the size before the pushes, so entry, key and owner share it.
    m_index.insert(folded, m_entries.size());
    m_entries.push_back(symbol);
    m_keys.push_back(folded);
    m_owners.push_back(owner);
    return true;
}

bool SymbolCollection::Replace(const QString &key, const orbiton::COSymbol &symbol, const void *owner)
{
    const auto found = m_index.constFind(key.toLower());
    if (found == m_index.constEnd())
        return false;
    // Key and place stay, so the entry keeps its order.
    m_entries[*found] = symbol;
    m_owners[*found] = owner;
    return true;
}

std::vector<QString> SymbolCollection::KeysOf(const void *owner) const
{
    std::vector<QString> keys;
    for (size_t i = 0; i < m_owners.size(); ++i)
        if (m_owners[i] == owner)
            keys.push_back(m_keys[i]);
    return keys;
}

std::optional<orbiton::COSymbol> SymbolCollection::Item(const QString &key) const
{
    const auto found = m_index.constFind(key.toLower());
    if (found == m_index.constEnd())
        return std::nullopt;
    return m_entries[*found];
}

bool SymbolCollection::Remove(const QString &key)
{
    const auto found = m_index.constFind(key.toLower());
    if (found == m_index.constEnd())
        return false;
    const size_t place = *found;
    m_entries.erase(m_entries.begin() + qsizetype(place));
    m_keys.erase(m_keys.begin() + qsizetype(place));
    m_owners.erase(m_owners.begin() + qsizetype(place));
    // Erasing moves every later entry down one (removing place 1 of 3 moves place 2 to 1), so the
    // index is rebuilt from the keys.
    m_index.clear();
    for (size_t i = 0; i < m_keys.size(); ++i)
        m_index.insert(m_keys[i], i);
    return true;
}

} // namespace marvane
