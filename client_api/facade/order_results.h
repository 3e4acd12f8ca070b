#pragma once
// How the server's return value of a trading request becomes a NewOrderResultEnum, per kind of
// request. Kept as one table so that every kind reads it the same way.

#include "client_api/facade/api_enums.h"

#include <QtGlobal>

#include <array>

namespace orbiton {

enum class OrderRequestKind {
    NewMarketOrder,
    Close,
    NewEntryOrder,
    UpdateEntryOrder,
    NewSLTPOrder,
    UpdateSLTPOrder,
};

struct OrderResultRow
{
    // The return value of a listed row. The two rows marked other hold every value not listed:
    // ret 1 stands for those above 0, ret 0 for those at or below 0.
    qint32 ret;
    bool other;
    std::array<NewOrderResultEnum, 6> results; // by OrderRequestKind
};

// The rows, listed values first, then "other, greater than 0" and "other, 0 or less".
const std::array<OrderResultRow, 12> &orderResultTable();

NewOrderResultEnum mapOrderResult(OrderRequestKind kind, qint32 Ret);

} // namespace orbiton
