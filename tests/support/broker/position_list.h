#pragma once
// The broker's open positions: a list in the order they were added, which is the order of an
// account's rows in every answer, read and edited as a QList is. What the broker asks for one
// request (an account's positions, one of them by ticket, taking one out) is answered from an
// index of each account's positions, so that it costs the account's positions, not all of them.
//
// Tests and cues edit the list directly (append, remove, assign, change a field through a
// non-const element or iterator). Every access that may change a position's account or ticket
// or the order marks the index stale, and the next indexed call makes it again from the list.
// A reference so taken must not be written through once the broker has read the list again.
// The broker's own changes keep the index: an append adds to the account's entry, and erase
// leaves a gap instead of moving every later position; the gaps are closed in one pass, the order
// kept, before the list is read as a whole, or once they outnumber the positions.

#include <QHash>
#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace testsupport {

struct BrokerPosition
{
    qint32 ticket = 0;
    qint32 account = 0;
    qint32 symbol = 0;
    qint32 side = 1; // 1 buy, -1 sell
    double lots = 0;
    double price = 0;
    QString time = QStringLiteral("01/01/2026 00:00:00");
    double interest = 0;
    qint32 checked = 0;
    QString method{}; // {} lets designated initializers leave it out without a warning
    QString note{};
};

class PositionList
{
public:
    using const_iterator = QList<BrokerPosition>::const_iterator;
    using iterator = QList<BrokerPosition>::iterator;

    PositionList() = default;
    PositionList(std::initializer_list<BrokerPosition> positions);

    // --- The list as a whole.
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    const BrokerPosition &operator[](qsizetype i) const;
    BrokerPosition &operator[](qsizetype i);
    const BrokerPosition &first() const { return (*this)[0]; }
    BrokerPosition &first() { return (*this)[0]; }
    const BrokerPosition &last() const { return (*this)[size() - 1]; }
    BrokerPosition &last() { return (*this)[size() - 1]; }
    const_iterator begin() const;
    const_iterator end() const;
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    iterator begin();
    iterator end();
    void append(BrokerPosition position);
    PositionList &operator<<(BrokerPosition position);
    void removeAt(qsizetype i);
    template <typename Predicate>
    qsizetype removeIf(Predicate predicate);
    void clear();

    // --- Indexed, in the order of the list.
    // Calls fn(const BrokerPosition &) for each of the account's positions.
    template <typename Fn>
    void forEachOf(qint32 account, Fn fn) const;
    // The account's first position with that ticket, or null; good until the list is next
    // changed or read as a whole (which closes the gaps).
    const BrokerPosition *find(qint32 account, qint32 ticket) const;
    // The same, for a change that keeps its account and ticket (the index stays).
    BrokerPosition *findToChange(qint32 account, qint32 ticket);
    // Takes the account's first position with that ticket out; false when there is none.
    bool erase(qint32 account, qint32 ticket);

private:
    // The account's slots in ascending order; the index is made first when stale.
    const std::vector<qsizetype> *slotsOf(qint32 account) const;
    qsizetype slotOf(qint32 account, qint32 ticket) const;
    // Closes the gaps that erase left (renumbering the slots: the index goes stale).
    void closeGaps() const;
    // Before a change the index does not follow.
    void changing();

    // The positions with the gaps erase left; closing them changes nothing a reader sees, so
    // the const readers of the whole list do it.
    mutable QList<BrokerPosition> m_slots;
    mutable std::vector<bool> m_gone; // by slot while a gap is open, else empty
    mutable qsizetype m_gaps = 0;
    mutable QHash<qint32, std::vector<qsizetype>> m_byAccount;
    mutable bool m_indexed = false;
};

template <typename Predicate>
qsizetype PositionList::removeIf(Predicate predicate)
{
    changing();
    return m_slots.removeIf(predicate);
}

template <typename Fn>
void PositionList::forEachOf(qint32 account, Fn fn) const
{
    if (const std::vector<qsizetype> *own = slotsOf(account)) {
        for (const qsizetype slot : *own)
            fn(std::as_const(m_slots)[slot]);
    }
}

} // namespace testsupport
