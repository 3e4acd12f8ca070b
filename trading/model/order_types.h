#pragma once
// Sides of deals and positions and the kinds of orders.

#include <QtGlobal>

namespace kestro {

// Side of a position or deal (1, -1) and operation of an entry order (all four). Members that
// take a side test only for BuyType and treat every other value as the sell side.
enum OperationTypeEnum : qint32 {
    SellStopType = -2,
    SellType = -1,
    BuyType = 1,
    BuyStopType = 2,
};

enum OrdersTypeEnum : qint32 {
    MarketDataType = 1,  // a market order; never the type of a pending order
    LimitOrdersType = 2, // entry order (limit or stop)
    SlTpType = 3,        // stop-loss / take-profit order of an open position
};

// The kind of order that a hit, a rejection or a dealer record concerns.
enum MarketOrLimitOrderEnum : qint32 {
    MarketOrderType = 1,
    LimitOrderType = 2,
    SLOrderType = 3,
    TPOrderType = 4,
};

} // namespace kestro
