#pragma once
// Finds a record of a list by its id without walking the list: a hash from id to position.
// Tests edit the data's lists directly (append, remove, assign, change an id), so the hash is
// never trusted: a position it gives is checked against the id of the record found there, and
// an id it does not place is looked for in the list, the hash made again when it is found.
// A lookup thus costs O(1) while the list stands still, and never more than a walk of the list.
// Ids are unique in a list (the data file refuses a duplicate).

#include <QHash>
#include <QList>

namespace testsupport {

template <typename Record>
class IdIndex
{
public:
    // The record's position in list, or -1.
    qsizetype find(const QList<Record> &list, qint32 id) const
    {
        const auto at = m_at.constFind(id);
        if (at != m_at.cend() && *at < list.size() && list[*at].id == id)
            return *at;
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list[i].id == id) {
                rebuild(list);
                return i;
            }
        }
        return -1;
    }

private:
    void rebuild(const QList<Record> &list) const
    {
        m_at.clear();
        m_at.reserve(list.size());
        for (qsizetype i = list.size() - 1; i >= 0; --i) // the first of equal ids wins, as in a walk
            m_at.insert(list[i].id, i);
    }

    // Filled on demand by const lookups: no part of the data's value.
    mutable QHash<qint32, qsizetype> m_at;
};

} // namespace testsupport
