#pragma once
// The selected account's open positions in one symbol, kept in that symbol's Ref2 slot so that
// a price change reaches them without a search: COpenPosRef holds one position, COpenPosRefs
// the set of them keyed by the decimal text of the ticket.

#include "trading/model/keyed_set.h"

#include <memory>

namespace kestro {
class COpenPosition;
}

namespace orbiton {

class COpenPosRef
{
public:
    const std::shared_ptr<kestro::COpenPosition> &OpenPosRef() const { return m_position; }
    void setOpenPosRef(std::shared_ptr<kestro::COpenPosition> value) { m_position = std::move(value); }

private:
    std::shared_ptr<kestro::COpenPosition> m_position;
};

// Item by key ("1042") or position from 1 gives no object when missing; Remove of a missing
// entry does nothing.
class COpenPosRefs : public kestro::KeyedSet<COpenPosRef>
{
public:
    // A new reference to the position under its ticket; a ticket already present, or no
    // position, raises a Fault and leaves the set as it was.
    std::shared_ptr<COpenPosRef> Add(const std::shared_ptr<kestro::COpenPosition> &OpenPos);
};

} // namespace orbiton
