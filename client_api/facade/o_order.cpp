/*
 * Implements COOrder by forwarding each getter to the pointed order at the call, under the model's
 * own names: OrderTicket reads IoID, SL and TP read slPrice and tpPrice, and BuySell reads
 * operationType. Symbol getters resolve the order's SymbolParam through symbolOf.
 */
#include "client_api/facade/o_order.h"

#include "client_api/facade/view_access.h"
#include "trading/model/orders.h"

#include <utility>

namespace orbiton {

const kestro::COrder &COOrder::order() const { return pointed(m_order); }
// The symbol is resolved through the order on every call, so a view repointed with setOrder shows
// the new order's symbol at once.
const kestro::CSymbol &COOrder::symbol() const { return symbolOf(order().SymbolParam().get()); }

qint32 COOrder::OrderID() const { return order().OrderId(); }
kestro::OrdersTypeEnum COOrder::OrderType() const { return order().OrderType(); }
kestro::OperationTypeEnum COOrder::BuySell() const { return order().operationType(); }
qint32 COOrder::OrderTicket() const { return order().IoID(); }
double COOrder::Lots() const { return order().lots(); }
double COOrder::LimitPrice() const { return order().LimitPrice(); }
double COOrder::SL() const { return order().slPrice(); }
double COOrder::TP() const { return order().tpPrice(); }
QString COOrder::OrderTime() const { return order().OrderTime(); }
qint32 COOrder::SymbolID() const { return symbol().ID(); }
QString COOrder::SymbolName() const { return symbol().Name(); }
QString COOrder::FormatPrice(const QVariant &Price) const { return symbol().FormatPrice(Price); }
qint16 COOrder::PipLoc() const { return symbol().PipLocation(); }
void COOrder::setOrder(std::shared_ptr<kestro::COrder> value) { m_order = std::move(value); }

} // namespace orbiton
