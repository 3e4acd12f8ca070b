#pragma once
// A keyed collection of symbol views in the order they were added; keys compare without
// letter case. The views hold their model objects shared, so an entry stays valid after the
// session that loaded it has ended.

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
    bool Add(const QString &key, const orbiton::COSymbol &symbol);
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
    QHash<QString, size_t> m_index; // lower-case key -> place in m_entries
};

} // namespace marvane
