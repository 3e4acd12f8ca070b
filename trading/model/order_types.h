#pragma once
// Sides of deals and positions and the kinds of orders.

#include "trading/infrastructure/trading_enums.h"

#include <QtGlobal>

namespace kestro {

// The kind of order that a hit, a rejection or a dealer record concerns.
enum MarketOrLimitOrderEnum : qint32 {
    MarketOrderType = 1,
    LimitOrderType = 2,
    SLOrderType = 3,
    TPOrderType = 4,
};

} // namespace kestro
