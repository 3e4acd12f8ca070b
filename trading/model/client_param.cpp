/*
 * Implements the client-parameter objects and the set that holds one object per symbol for a
 * client. The base class answers every price and value with zero, an empty variant or no object,
 * and it ignores writes. ClientParamStore keeps the shared values and gets each client price by
 * handing its spread, source plus and price offset to its symbol. CClientParams creates the stored
 * objects, links each one to the object of its symbol's reference symbol, and shares one change
 * counter with them. Each counted write to an object or to the set raises that counter.
 */
#include "trading/model/client_param.h"

#include "platform/fault.h"
#include "platform/variants.h"
#include "trading/model/model_numbers.h"
#include "trading/model/symbol.h"

namespace kestro {

// The bare placeholder: reads nothing, keeps nothing.
CClientParam::~CClientParam() = default;
double CClientParam::CommissionValue(double) const { return 0; }
double CClientParam::ClosePriceWithSpread(OperationTypeEnum) const { return 0; }
double CClientParam::BidWithSpread() const { return 0; }
double CClientParam::AskWithSpread() const { return 0; }
double CClientParam::PriceWithSpread(OperationTypeEnum) const { return 0; }
QVariant CClientParam::Spread() const { return {}; }
void CClientParam::setSpread(const QVariant &) {}
qint16 CClientParam::SourcePlus() const { return 0; }
void CClientParam::setSourcePlus(qint16) {}
double CClientParam::Commission() const { return 0; }
void CClientParam::setCommission(double) {}
double CClientParam::MaxLots() const { return 0; }
void CClientParam::setMaxLots(double) {}
double CClientParam::MinLots() const { return 0; }
void CClientParam::setMinLots(double) {}
double CClientParam::LimitOffset() const { return 0; }
void CClientParam::setLimitOffset(double) {}
double CClientParam::StopOffset() const { return 0; }
void CClientParam::setStopOffset(double) {}
std::shared_ptr<CSymbol> CClientParam::Symbol() const { return {}; }
void CClientParam::setSymbol(std::shared_ptr<CSymbol>) {}
std::shared_ptr<CClientParam> CClientParam::Parent() const { return {}; }
void CClientParam::setParent(const std::shared_ptr<CClientParam> &) {}
qint16 CClientParam::PriceOffset() const { return 0; }
void CClientParam::setPriceOffset(qint16) {}
// The borrowing accessors also give null here, so a pricing loop that tests them treats a bare
// object as one with no symbol and no parent.
const CSymbol *CClientParam::symbolObject() const { return nullptr; }
const CClientParam *CClientParam::parentObject() const { return nullptr; }
void CClientParam::prefetchPricing() const {}

ClientParamStore::~ClientParamStore()
{
    // The qualified call runs this class's Deallocate. The links are dropped while m_setChanges
    // still holds the set's counter, so destroying an object adds one more change to its set.
    ClientParamStore::Deallocate();
}

const CSymbol &ClientParamStore::symbol() const
{
    // Every price method reaches the symbol through here, so a parameter with no symbol reaches
    // objectNotSet before any dereference.
    if (!m_symbol)
        objectNotSet();
    return *m_symbol;
}

double ClientParamStore::CommissionValue(double lots) const
{
    // Commission is per lot. For example, 3.5 per lot times 2 lots gives 7 before checkedResult.
    return checkedResult(m_commission * lots);
}

template <typename WithPips, typename WithVariant>
double ClientParamStore::priced(WithPips pricedWithPips, WithVariant pricedWithVariant) const
{
    // The symbol is fetched before either branch runs, so a missing symbol fails the same way on
    // both paths.
    const CSymbol &sym = symbol();
    // m_spreadRead is false only when setSpread could not turn the stored variant into a number.
    // In that case the symbol reads the variant itself.
    if (m_spreadRead)
        return pricedWithPips(sym, m_spreadPips);
    return pricedWithVariant(sym, m_spread);
}

double ClientParamStore::ClosePriceWithSpread(OperationTypeEnum vBuySell) const
{
    // The lambdas capture this object by reference, so they read m_sourcePlus and m_priceOffset at
    // call time. Bid, ask and price below follow the same two-path pattern.
    return priced(
        [&](const CSymbol &s, std::optional<double> spread) {
            return s.ClosePriceWithSpreadPips(spread, m_sourcePlus, m_priceOffset, vBuySell);
        },
        [&](const CSymbol &s, const QVariant &spread) {
            return s.ClosePriceWithSpread2(spread, m_sourcePlus, m_priceOffset, vBuySell);
        });
}

double ClientParamStore::BidWithSpread() const
{
    return priced(
        [&](const CSymbol &s, std::optional<double> spread) {
            return s.BidWithSpreadPips(spread, m_sourcePlus, m_priceOffset);
        },
        [&](const CSymbol &s, const QVariant &spread) {
            return s.BidWithSpread2(spread, m_sourcePlus, m_priceOffset);
        });
}

double ClientParamStore::AskWithSpread() const
{
    return priced(
        [&](const CSymbol &s, std::optional<double> spread) {
            return s.AskWithSpreadPips(spread, m_sourcePlus, m_priceOffset);
        },
        [&](const CSymbol &s, const QVariant &spread) {
            return s.AskWithSpread2(spread, m_sourcePlus, m_priceOffset);
        });
}

double ClientParamStore::PriceWithSpread(OperationTypeEnum BuySell) const
{
    return priced(
        [&](const CSymbol &s, std::optional<double> spread) {
            return s.PriceWithSpreadPips(spread, m_sourcePlus, m_priceOffset, BuySell);
        },
        [&](const CSymbol &s, const QVariant &spread) {
            return s.PriceWithSpread2(spread, m_sourcePlus, m_priceOffset, BuySell);
        });
}

void ClientParamStore::setSpread(const QVariant &v)
{
    // Blank covers an empty variant, a null one and empty text. For example, "" is stored as null.
    const bool blank = platform::isEmpty(v) || platform::isNull(v)
        || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
    // Numeric text such as "2.5" is kept exactly as given. Anything blank or not numeric, such as
    // "abc", becomes a null variant.
    m_spread = blank || !platform::isNumericValue(v) ? QVariant::fromValue(nullptr) : v;
    // The old number is cleared and m_spreadRead is reset before the early return. This way a null
    // spread never keeps the number of an earlier value.
    m_spreadPips.reset();
    m_spreadRead = true;
    changed();
    // A null spread leaves m_spreadPips empty, so the pips path passes "no value" to the symbol.
    if (platform::isNull(m_spread))
        return;
    try {
        m_spreadPips = platform::variantNumber(m_spread);
    } catch (const platform::Fault &) {
        // If the stored value cannot be read as a number, the prices fall back to the variant
        // path.
        m_spreadRead = false;
    }
}

void ClientParamStore::prefetchPricing() const
{
    // These are cache hints for the fields that pricing reads. The symbol is asked only when one
    // is set.
    __builtin_prefetch(&m_spreadPips);
    __builtin_prefetch(&m_parent);
    if (m_symbol)
        m_symbol->prefetchPricing();
}

void ClientParamStore::Deallocate()
{
    m_symbol.reset();
    m_parent.reset();
    // The raw parent pointer is cleared together with the weak one, so the pair never disagrees.
    m_parentObject = nullptr;
    changed();
}

double displayPrecisionPrice(const CClientParam *param, double v)
{
    // A null parameter and a parameter without a symbol both end in objectNotSet. The shared
    // pointer keeps the symbol alive during DisplayPrice.
    const auto symbol = param ? param->Symbol() : nullptr;
    if (!symbol)
        objectNotSet();
    return symbol->DisplayPrice(v);
}

CClientParams::~CClientParams()
{
    CClientParams::Deallocate();
}

void CClientParams::SetParamsRefParams()
{
    // One change is counted for the whole relink, before the loop, so it is counted even if a
    // symbol is missing partway through.
    noteChange();
    for (const auto &param : m_items) {
        const auto symbol = param->Symbol();
        if (!symbol)
            objectNotSet();
        // The lookup uses the reference symbol's id. An id that is not listed gives no parent. A
        // symbol that is its own reference gets its own object, held weakly, so it owns nothing.
        param->setParent(m_items.Item(idKey(symbol->RefID())));
    }
}

std::shared_ptr<CClientParam> CClientParams::Add(const QVariant &Spread, qint16 SourcePlus, double Commission,
                                                 double MaxLots, double MinLots, double LimitOffset,
                                                 double StopOffset, qint16 PriceOffset,
                                                 const std::shared_ptr<CSymbol> &Symbol, qint16 ClientOrServer)
{
    // Both rejections return before noteChange, so a refused add leaves Changes() as it was.
    if (!Symbol)
        return {};
    const QString key = idKey(Symbol->ID());
    if (m_items.Contains(key))
        return {};
    noteChange();
    std::shared_ptr<ClientParamStore> param;
    // Only 1 selects the client variant. Any other value, including 0, gives a server object.
    if (ClientOrServer == 1)
        param = std::make_shared<CClientParamCl>();
    else
        param = std::make_shared<CClientParamSvr>();
    // The counter is attached before the setters run, so the counted setters below already raise
    // the set's count.
    param->countChangesIn(m_changes);
    param->setSymbol(Symbol);
    param->setStopOffset(StopOffset);
    param->setLimitOffset(LimitOffset);
    param->setMinLots(MinLots);
    param->setMaxLots(MaxLots);
    param->setCommission(Commission);
    param->setSpread(Spread);
    param->setSourcePlus(SourcePlus);
    param->setPriceOffset(PriceOffset);
    // The object is keyed by its symbol's own id, which is the same key SetParamsRefParams uses to
    // find a parent.
    m_items.Add(param, key);
    return param;
}

} // namespace kestro
