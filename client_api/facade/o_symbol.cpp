/*
 * Implements COSymbol over one client parameter. Bid and Ask come from the parameter's
 * spread-adjusted prices, the reference prices from its parent parameter, and every other value
 * from the symbol the parameter resolves to through symbolOf. The constructor installs a blank
 * parameter so that the pointer is never null, and setSymbolParam replaces it.
 */
#include "client_api/facade/o_symbol.h"

#include "client_api/facade/view_access.h"

#include <utility>

namespace orbiton {

// A blank CClientParam rather than a null pointer, so Bid and Ask can be read before
// setSymbolParam is called.
COSymbol::COSymbol() : m_symbolParam(std::make_shared<kestro::CClientParam>()) {}

const kestro::CSymbol &COSymbol::symbol() const
{
    return symbolOf(m_symbolParam.get());
}

const kestro::CClientParam &COSymbol::refParam() const
{
    // The reference symbol's parameter is this parameter's parentObject; when there is none,
    // objectNotSet is called.
    const kestro::CClientParam *parent = pointed(m_symbolParam).parentObject();
    if (!parent)
        kestro::objectNotSet();
    return *parent;
}

qint32 COSymbol::ID() const { return symbol().ID(); }
QString COSymbol::Name() const { return symbol().Name(); }
kestro::SymbolTypeEnum COSymbol::SymbolType() const { return symbol().SymbolType(); }

double COSymbol::Bid() const { return pointed(m_symbolParam).BidWithSpread(); }
double COSymbol::Ask() const { return pointed(m_symbolParam).AskWithSpread(); }

double COSymbol::RefSymbolBid() const { return refParam().BidWithSpread(); }
double COSymbol::RefSymbolAsk() const { return refParam().AskWithSpread(); }

qint32 COSymbol::RefSymbolID() const { return symbolOf(&refParam()).ID(); }

double COSymbol::High() const { return symbol().High(); }
double COSymbol::Low() const { return symbol().Low(); }
QString COSymbol::LastQuteTime() const { return symbol().LastQuteTime(); }
qint16 COSymbol::PipLoc() const { return symbol().PipLocation(); }

QString COSymbol::FormatPrice(const QVariant &Price) const
{
    const kestro::CSymbol &s = symbol();
    // Formats at the symbol's own pip location, the same value PipLoc reports.
    return s.FormatPriceFormula(Price, s.PipLocation());
}

double COSymbol::Price(kestro::OperationTypeEnum BuySell) const { return symbol().Price(BuySell); }

void COSymbol::setSymbolParam(std::shared_ptr<kestro::CClientParam> value) { m_symbolParam = std::move(value); }

double COSymbol::TickPips() const { return symbol().TickPips(); }
double COSymbol::Pips(double vPips) const { return symbol().Pips(vPips); }

double COSymbol::DealProfit(double Price, double ClosePrice, double Lots, kestro::OperationTypeEnum BuySell,
                            double Interest, double RemainOpenComm, double RefPrice) const
{
    // The commission type is the view's m_commCalcType rather than a caller argument, and the
    // final flag is fixed to true for every call through this view.
    return symbol().DealProfit(Price, ClosePrice, Lots, BuySell, Interest, RemainOpenComm, m_commCalcType, RefPrice,
                               true);
}

double COSymbol::ContractSize() const { return symbol().Factor(); }
bool COSymbol::EnableDelivery() const { return symbol().EnableDelivery(); }

} // namespace orbiton
