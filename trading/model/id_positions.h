#pragma once
// Positions (from 1) of a collection's entries by their numeric id, in one flat open-addressing
// table. A lookup reads one or two adjacent slots: cheaper in memory waits than a text-keyed
// hash, whose lookup goes through its buckets, entries and key text.

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace kestro {

class IdPositions
{
public:
    // The position of id, or 0 when it is not listed.
    qint32 position(qint32 id) const
    {
        if (m_slots.empty())
            return 0;
        for (size_t i = slotOf(id);; i = (i + 1) & mask()) {
            const Slot &slot = m_slots[i];
            if (slot.position == 0)
                return 0;
            if (slot.id == id)
                return slot.position;
        }
    }

    // Lists id at position; the caller lists every id once.
    void insert(qint32 id, qint32 position)
    {
        if (size_t(m_count + 1) * 2 > m_slots.size())
            grow();
        place(id, position);
    }

    void clear()
    {
        m_slots.clear();
        m_count = 0;
    }

    // Lists the ids anew, the first at position 1.
    void rebuild(const std::vector<qint32> &idsInOrder)
    {
        clear();
        for (size_t i = 0; i < idsInOrder.size(); ++i)
            insert(idsInOrder[i], qint32(i + 1));
    }

private:
    struct Slot
    {
        qint32 id = 0;
        qint32 position = 0; // 0: empty
    };

    size_t mask() const { return m_slots.size() - 1; }
    size_t slotOf(qint32 id) const { return size_t((quint32(id) * 2654435761u) >> 16) & mask(); }

    void place(qint32 id, qint32 position)
    {
        size_t i = slotOf(id);
        while (m_slots[i].position != 0)
            i = (i + 1) & mask();
        m_slots[i] = Slot{id, position};
        ++m_count;
    }

    void grow()
    {
        std::vector<Slot> old(std::max<size_t>(16, m_slots.size() * 2));
        old.swap(m_slots);
        m_count = 0;
        for (const Slot &slot : old) {
            if (slot.position != 0)
                place(slot.id, slot.position);
        }
    }

    std::vector<Slot> m_slots; // a power of two in size, at most half full
    qint32 m_count = 0;
};

} // namespace kestro
