#include "trading/model/delivery_items.h"

#include "platform/fault.h"
#include "trading/model/model_numbers.h"

namespace kestro {

std::shared_ptr<CDeliveryItem> CDeliveryItems::Add(std::shared_ptr<CDeliveryItem> &objNewMember)
{
    if (!objNewMember)
        objectNotSet();
    m_items.Add(objNewMember, objNewMember->ID()); // a duplicate ID raises a fault here
    return std::exchange(objNewMember, nullptr);
}

} // namespace kestro
