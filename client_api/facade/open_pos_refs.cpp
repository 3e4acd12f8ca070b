#include "client_api/facade/open_pos_refs.h"

#include "client_api/facade/view_access.h"
#include "trading/model/open_position.h"

namespace orbiton {

// The ticket is read through pointed before anything is created, so a null position is caught
// before the set changes; the entry is keyed by idKey of that ticket.
std::shared_ptr<COpenPosRef> COpenPosRefs::Add(const std::shared_ptr<kestro::COpenPosition> &OpenPos)
{
    const qint32 ticket = pointed(OpenPos).Ticket();
    auto ref = std::make_shared<COpenPosRef>();
    ref->setOpenPosRef(OpenPos);
    m_items.Add(ref, kestro::idKey(ticket));
    return ref;
}

} // namespace orbiton
