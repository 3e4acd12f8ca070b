#pragma once
// The owner of the managers' price road: the API object, which hands what the road reports on
// to its own user. The managers call it directly, ahead of the slots of their own events (where
// the owner's slot, connected first, used to run), so a price change reaches the API's events
// without passing through the managers' events: in a wave of prices across hundreds of API
// objects, each of those events' slot lists is memory no cache holds any more.

#include <memory>

namespace kestro {
class CSymbol;
}

namespace orbiton {

class COOpenPosition;
class COSymbol;

class PriceRoadOwner
{
public:
    // The symbols manager: a symbol in use took new prices.
    virtual void ownChangedSymbolPrices(std::shared_ptr<kestro::CSymbol> &Symbol) = 0;
    // The symbols manager, before it reports new prices: whether the figures hold the prices the
    // symbol now has. When they do not, the symbol takes its former prices back and they are
    // refused. An owner without figures holds every price.
    virtual bool ownPricesHold(const kestro::CSymbol & /*Symbol*/) { return true; }
    // The accounts manager: what its events of the same names carry.
    virtual void ownSymbolPricesChanged(COSymbol &Symbol) = 0;
    virtual void ownSummariesChanged(double &Balance, double &FltPL, double &Credit, double &Equity,
                                     double &marginReq, double &MarginLevel, double &EffMargin) = 0;
    virtual void ownPosFloatingPLChanged(COOpenPosition &pos) = 0;

protected:
    ~PriceRoadOwner() = default;
};

} // namespace orbiton
