/*
 * Builds and stores pending orders. COrders::Add turns away an id already listed, then fills a new
 * COrder field by field and files it under the id's key. The three price setters round through the
 * symbol's parameter object, so any fault they raise drops the new order before it joins the set.
 */
#include "trading/model/orders.h"

#include "platform/fault.h"
#include "trading/model/client_param.h"
#include "trading/model/model_numbers.h"

namespace kestro {

double COrder::displayPrice(double v) const
{
    return displayPrecisionPrice(m_symbolParam.get(), v);
}

void COrder::setLimitPrice(double v)
{
    m_limitPrice = displayPrice(v);
}

void COrder::setSlPrice(double v)
{
    m_slPrice = displayPrice(v);
}

void COrder::setTpPrice(double v)
{
    m_tpPrice = displayPrice(v);
}

COrders::~COrders()
{
    COrders::Deallocate();
}

std::shared_ptr<COrder> COrders::Add(qint16 status, double tpPrice, double slPrice, double LimitPrice,
                                     const std::shared_ptr<CClientParam> &SymParam, double lots, qint32 IoID,
                                     OperationTypeEnum operationType, OrdersTypeEnum OrderType, qint32 OrderId,
                                     double hitPrice, const QDateTime &hitTime, const QString &OrderTime)
{
    const QString key = idKey(OrderId);
    if (m_items.Contains(key))
        return {};
    try {
        auto order = std::make_shared<COrder>();
        // Set first because the price setters below read it to round.
        order->setSymbolParam(SymParam);
        order->setTpPrice(tpPrice);
        order->setSlPrice(slPrice);
        order->setLimitPrice(LimitPrice);
        order->setLots(lots);
        order->setIoID(IoID);
        order->setOperationType(operationType);
        order->setOrderType(OrderType);
        order->setOrderId(OrderId);
        order->setStatus(status);
        order->setHitPrice(hitPrice);
        order->setHitTime(hitTime);
        order->setOrderTime(OrderTime);
        // Added only after every setter that can fault, so a failed build leaves the set as it
        // was.
        m_items.Add(order, key);
        return order;
    } catch (const platform::Fault &) {
        return {};
    }
}

} // namespace kestro
