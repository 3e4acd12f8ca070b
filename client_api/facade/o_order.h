#pragma once
// COOrder: the read-only view of one pending order (an entry order or a stop-loss/take-profit
// order), read from the model at every call. SL and TP read -1 when the order has none.
// The view holds the order shared; a view that was never pointed raises an Object fault.

#include "trading/infrastructure/trading_enums.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace kestro {
class COrder;
class CSymbol;
}

namespace orbiton {

class COOrder
{
public:
    qint32 OrderID() const;
    kestro::OrdersTypeEnum OrderType() const;
    kestro::OperationTypeEnum BuySell() const;
    // The ticket of the position a stop-loss/take-profit order belongs to.
    qint32 OrderTicket() const;
    double Lots() const;
    double LimitPrice() const;
    double SL() const;
    double TP() const;
    QString OrderTime() const;
    qint32 SymbolID() const;
    QString SymbolName() const;
    QString FormatPrice(const QVariant &Price) const;
    // The pip location FormatPrice formats at.
    qint16 PipLoc() const;
    void setOrder(std::shared_ptr<kestro::COrder> value);

private:
    const kestro::COrder &order() const;
    const kestro::CSymbol &symbol() const;

    std::shared_ptr<kestro::COrder> m_order;
};

} // namespace orbiton
