#pragma once
// Pending orders of one account: entry orders waiting for their price and the stop-loss /
// take-profit orders of open positions.

#include "trading/model/keyed_set.h"
#include "trading/infrastructure/trading_enums.h"

#include <QDateTime>
#include <QString>

namespace kestro {

class CClientParam;

// The kind of order that a hit, a rejection or a dealer record concerns.
enum MarketOrLimitOrderEnum : qint32 {
    MarketOrderType = 1,
    LimitOrderType = 2,
    SLOrderType = 3,
    TPOrderType = 4,
};

class COrder
{
public:
    qint32 OrderId() const { return m_orderId; }
    void setOrderId(qint32 v) { m_orderId = v; }
    OrdersTypeEnum OrderType() const { return m_orderType; }
    void setOrderType(OrdersTypeEnum v) { m_orderType = v; }
    OperationTypeEnum operationType() const { return m_operationType; }
    void setOperationType(OperationTypeEnum v) { m_operationType = v; }
    // The ticket of the position a stop-loss / take-profit order belongs to.
    qint32 IoID() const { return m_ioId; }
    void setIoID(qint32 v) { m_ioId = v; }
    double lots() const { return m_lots; }
    void setLots(double v) { m_lots = v; }
    const std::shared_ptr<CClientParam> &SymbolParam() const { return m_symbolParam; }
    void setSymbolParam(std::shared_ptr<CClientParam> v) { m_symbolParam = std::move(v); }

    // The three prices are stored at the symbol's display precision, so SymbolParam must be set
    // first. -1 (no stop-loss, no take-profit) survives that step. A failure raises a fault and
    // keeps the previous value.
    double LimitPrice() const { return m_limitPrice; }
    void setLimitPrice(double v);
    double slPrice() const { return m_slPrice; }
    void setSlPrice(double v);
    double tpPrice() const { return m_tpPrice; }
    void setTpPrice(double v);

    // 0 as the order arrives; 1 and 11 mark an order that has been hit.
    qint16 status() const { return m_status; }
    void setStatus(qint16 v) { m_status = v; }
    double hitPrice() const { return m_hitPrice; }
    void setHitPrice(double v) { m_hitPrice = v; }
    QDateTime hitTime() const { return m_hitTime; }
    void setHitTime(const QDateTime &v) { m_hitTime = v; }
    QString OrderTime() const { return m_orderTime; }
    void setOrderTime(const QString &v) { m_orderTime = v; }

private:
    double displayPrice(double v) const;

    qint32 m_orderId = 0;
    OrdersTypeEnum m_orderType = OrdersTypeEnum(0);
    OperationTypeEnum m_operationType = OperationTypeEnum(0);
    qint32 m_ioId = 0;
    double m_lots = 0;
    std::shared_ptr<CClientParam> m_symbolParam;
    double m_limitPrice = 0;
    double m_slPrice = 0;
    double m_tpPrice = 0;
    qint16 m_status = 0;
    double m_hitPrice = 0;
    QDateTime m_hitTime;
    QString m_orderTime;
};

class COrders : public KeyedSet<COrder>, public ISafeObject
{
public:
    ~COrders() override;

    // No order, and nothing changes, when the id is already listed or a price cannot be stored
    // (no parameter object).
    std::shared_ptr<COrder> Add(qint16 status, double tpPrice, double slPrice, double LimitPrice,
                                const std::shared_ptr<CClientParam> &SymParam, double lots, qint32 IoID,
                                OperationTypeEnum operationType, OrdersTypeEnum OrderType, qint32 OrderId,
                                double hitPrice, const QDateTime &hitTime, const QString &OrderTime);
    void Clear() { m_items.Clear(); }

    void Deallocate() override { releaseAll(m_items); }
};

} // namespace kestro
