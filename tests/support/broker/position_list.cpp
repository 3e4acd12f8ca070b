/*
 * Implements the list's two regimes. Reads of the whole list first close the gaps that erase left.
 * Any access that could hand out a writable element or iterator also drops the per-account index.
 * Indexed lookups go through slotsOf, which makes the index again from a gap-free list when it is
 * stale. erase only marks a slot gone instead of shifting the later ones, and append extends both
 * the index and the gone flags, so that each stays one-for-one with m_slots.
 */
#include "tests/support/broker/position_list.h"

#include <algorithm>
#include <utility>

namespace testsupport {

PositionList::PositionList(std::initializer_list<BrokerPosition> positions) : m_slots(positions) {}

qsizetype PositionList::size() const
{
    // m_slots still holds the emptied slots of open gaps, so they are taken off to count only live
    // positions.
    return m_slots.size() - m_gaps;
}

const BrokerPosition &PositionList::operator[](qsizetype i) const
{
    // Closing the gaps first makes i count live positions only; as_const picks QList's const
    // operator[], which does not detach.
    closeGaps();
    return std::as_const(m_slots)[i];
}

BrokerPosition &PositionList::operator[](qsizetype i)
{
    // A writable reference could change the account, ticket or order, so the gaps are closed and
    // the index is dropped before it is handed out.
    changing();
    return m_slots[i];
}

PositionList::const_iterator PositionList::begin() const
{
    closeGaps();
    return m_slots.cbegin();
}

PositionList::const_iterator PositionList::end() const
{
    closeGaps();
    return m_slots.cend();
}

PositionList::iterator PositionList::begin()
{
    changing();
    return m_slots.begin();
}

PositionList::iterator PositionList::end()
{
    changing();
    return m_slots.end();
}

void PositionList::append(BrokerPosition position)
{
    // The new position's slot is the current end of m_slots; a stale index is left alone, because
    // the next slotsOf makes it again and counts this position.
    if (m_indexed)
        m_byAccount[position.account].push_back(m_slots.size());
    // m_gone exists only while a gap is open, and then it needs a flag for the new slot to stay as
    // long as m_slots.
    if (m_gaps > 0)
        m_gone.push_back(false);
    m_slots.append(std::move(position));
}

PositionList &PositionList::operator<<(BrokerPosition position)
{
    append(std::move(position));
    return *this;
}

void PositionList::removeAt(qsizetype i)
{
    changing();
    // removeAt shifts every later slot, which is why changing() has dropped the index.
    m_slots.removeAt(i);
}

void PositionList::clear()
{
    changing();
    m_slots.clear();
}

const BrokerPosition *PositionList::find(qint32 account, qint32 ticket) const
{
    const qsizetype slot = slotOf(account, ticket);
    return slot < 0 ? nullptr : &std::as_const(m_slots)[slot];
}

BrokerPosition *PositionList::findToChange(qint32 account, qint32 ticket)
{
    const qsizetype slot = slotOf(account, ticket);
    return slot < 0 ? nullptr : &m_slots[slot];
}

bool PositionList::erase(qint32 account, qint32 ticket)
{
    const qsizetype slot = slotOf(account, ticket);
    if (slot < 0)
        return false;
    // slotOf found the slot in this same vector, so std::find reaches it and never returns end.
    std::vector<qsizetype> &own = m_byAccount[account];
    own.erase(std::find(own.begin(), own.end(), slot));
    // On the first gap, m_gone is made with one flag per slot, all false.
    if (m_gone.empty())
        m_gone.resize(size_t(m_slots.size()), false);
    m_gone[size_t(slot)] = true;
    m_slots[slot] = BrokerPosition{}; // lets its strings go now
    // For example, with three positions, the first erase leaves one gap and two positions; the
    // second erase leaves two gaps and one position, so the gaps are closed.
    ++m_gaps;
    // Gaps never outnumber the positions, so closing them costs no more than the erases did.
    if (m_gaps > size())
        closeGaps();
    return true;
}

const std::vector<qsizetype> *PositionList::slotsOf(qint32 account) const
{
    // The rebuild starts from a gap-free list, so every slot holds a position and each account's
    // slots are pushed in ascending order, which is the order of the list.
    if (!m_indexed) {
        closeGaps();
        m_byAccount.clear();
        for (qsizetype slot = 0; slot < m_slots.size(); ++slot)
            m_byAccount[std::as_const(m_slots)[slot].account].push_back(slot);
        // This is set after closeGaps, which clears the flag itself.
        m_indexed = true;
    }
    const auto found = m_byAccount.constFind(account);
    return found == m_byAccount.cend() ? nullptr : &*found;
}

qsizetype PositionList::slotOf(qint32 account, qint32 ticket) const
{
    // An account with no entry has no positions; otherwise its slots are scanned in order, so the
    // first match in the list wins.
    if (const std::vector<qsizetype> *own = slotsOf(account)) {
        for (const qsizetype slot : *own) {
            if (std::as_const(m_slots)[slot].ticket == ticket)
                return slot;
        }
    }
    return -1;
}

void PositionList::closeGaps() const
{
    if (m_gaps == 0)
        return;
    qsizetype kept = 0;
    // One pass moves each live position down to the next kept slot, which keeps their order; the
    // gap slots were already emptied by erase.
    for (qsizetype slot = 0; slot < m_slots.size(); ++slot) {
        if (!m_gone[size_t(slot)]) {
            if (kept != slot)
                m_slots[kept] = std::move(m_slots[slot]);
            ++kept;
        }
    }
    m_slots.resize(kept);
    m_gone.clear();
    m_gaps = 0;
    // Slot numbers have changed, so the index is stale.
    m_indexed = false;
}

void PositionList::changing()
{
    closeGaps();
    m_indexed = false;
}

} // namespace testsupport
