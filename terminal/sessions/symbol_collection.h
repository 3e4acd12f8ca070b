#pragma once
// A keyed collection of symbol views in the order they were added; keys compare without
// letter case. Each entry remembers the session (its owner, an opaque address) whose API object
// gave the view: a view dies with its API object's symbols (a disconnect, the object's end), so
// the owner's entries must be taken from another session or dropped before that.

#include "client_api/facade/o_symbol.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace marvane {

class SymbolCollection
{
public:
    // False, and nothing changes, when the key is taken.
    bool Add(const QString &key, const orbiton::COSymbol &symbol, const void *owner = nullptr);
    // Puts another view (and its owner) in the entry's place; false when no entry has the key.
    bool Replace(const QString &key, const orbiton::COSymbol &symbol, const void *owner);
    // The keys of the owner's entries, in order.
    std::vector<QString> KeysOf(const void *owner) const;
    // None when no entry has the key.
    std::optional<orbiton::COSymbol> Item(const QString &key) const;
    bool Contains(const QString &key) const { return m_index.contains(key.toLower()); }
    qint32 Count() const { return qint32(m_entries.size()); }
    // False when no entry had the key.
    bool Remove(const QString &key);
    // The entries in order, for walks.
    const std::vector<orbiton::COSymbol> &Items() const { return m_entries; }

private:
    std::vector<orbiton::COSymbol> m_entries;
    std::vector<QString> m_keys;
    std::vector<const void *> m_owners;
    QHash<QString, size_t> m_index; // lower-case key -> place in m_entries
};

} // namespace marvane
