#pragma once
// The owner of the data client's price texts: the API object, whose symbols manager decodes
// them. The data client hands each pushed price text to it directly, ahead of the slots of
// ReceivePrices: in a wave of prices across hundreds of data clients, an event's slot list is
// memory no cache holds any more, while the owner is near at hand.

#include <QString>

namespace orbiton {

class PriceTextOwner
{
public:
    virtual void ownPriceText(const QString &PriceS) = 0;

protected:
    ~PriceTextOwner() = default;
};

} // namespace orbiton
