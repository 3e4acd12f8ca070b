/*
 * Implements COOpenPosition by reading each value from the pointed position at the call. Symbol
 * values come through the position's SymbolParam, resolved by symbolOf, so SymbolID, SymbolName,
 * FormatPrice and PipLoc follow whichever symbol parameter the position holds at that moment.
 */
#include "client_api/facade/o_open_position.h"

#include "client_api/facade/view_access.h"
#include "trading/model/open_position.h"

#include <utility>

namespace orbiton {

const kestro::COpenPosition &COOpenPosition::position() const { return pointed(m_position); }
const kestro::CSymbol &COOpenPosition::symbol() const { return symbolOf(position().SymbolParam().get()); }

double COOpenPosition::RefClosePrice() const { return position().RefClosePrice(); }
double COOpenPosition::ClosePrice() const { return position().ClosePrice(); }
qint32 COOpenPosition::Ticket() const { return position().Ticket(); }
kestro::OperationTypeEnum COOpenPosition::BuySell() const { return position().Type_no(); }
double COOpenPosition::Lots() const { return position().lots(); }
double COOpenPosition::Interest() const { return position().Interest(); }
double COOpenPosition::Price() const { return position().Price(); }
void COOpenPosition::setOpenPos(std::shared_ptr<kestro::COpenPosition> value) { m_position = std::move(value); }
// The commission calculation type is not taken from the position: the view passes its own
// m_commCalcType, which stays CommCalcTypeEnum(0) until setCommCalcType is called, so two views of
// one position can report different floating profit.
double COOpenPosition::FloatingProfitLoss() const { return position().FloatingProfitLoss(m_commCalcType); }
qint32 COOpenPosition::SymbolID() const { return symbol().ID(); }
QString COOpenPosition::SymbolName() const { return symbol().Name(); }
QString COOpenPosition::FormatPrice(const QVariant &Price) const { return symbol().FormatPrice(Price); }
qint16 COOpenPosition::PipLoc() const { return symbol().PipLocation(); }
QString COOpenPosition::PosTime() const { return position().PosTime(); }
double COOpenPosition::Commission() const { return position().Commission(); }
bool COOpenPosition::Liquidated() const { return position().Liquidated(); }

} // namespace orbiton
