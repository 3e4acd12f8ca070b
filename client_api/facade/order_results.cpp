/*
 * Holds the table that turns a server return code into a NewOrderResultEnum for each kind of
 * request, together with the lookup over it. mapOrderResult scans the listed rows for an exact
 * match of Ret and, when none matches, falls back by sign to one of the two catch-all rows.
 */
#include "client_api/facade/order_results.h"

namespace orbiton {

const std::array<OrderResultRow, 12> &orderResultTable()
{
    // Columns: new market order, close, new entry order, update entry order, new SL/TP, update SL/TP.
    static const std::array<OrderResultRow, 12> table = {{
        {-51, false, {Unable_BadConnection, Unable_BadConnection, Unable_BadConnection, Unable_BadConnection,
                      Unable_BadConnection, Unable_BadConnection}},
        {-50, false, {Unable_MarketConditions, Unable_MarketConditions, Unable_MarketConditions,
                      Unable_MarketConditions, Unable_MarketConditions, Unable_MarketConditions}},
        {-12, false, {FailedResult, PositionHasPendingOrders, DoneResult, DoneResult, DoneResult, DoneResult}},
        {-11, false, {FailedResult, PositionIsPending, DoneResult, DoneResult, DoneResult, DoneResult}},
        {-10, false, {FailedResult, PositionIsClosed, DoneResult, DoneResult, DoneResult, DoneResult}},
        {-5, false, {TradingIsClosed, TradingIsClosed, TradingIsClosed, TradingIsClosed, TradingIsClosed,
                     TradingIsClosed}},
        {-4, false, {HedgingNotAllowed, HedgingNotAllowed, DoneResult, DoneResult, DoneResult, NotFound}},
        {-3, false, {FailedResult, FailedResult, DoneResult, DoneResult, PositionIsClosed, UnableToDoOperation}},
        {-2, false, {NotEnoughMoney, NotEnoughMoney, DoneResult, NotFound, InvalidAmount, InvalidAmount}},
        {-1, false, {FailedResult, FailedResult, DoneResult, NotFound, AllAmountAreManaged, NotFound}},
        {1, true, {DoneResult, DoneResult, DoneResult, DoneResult, DoneResult, DoneResult}},
        {0, true, {FailedResult, FailedResult, DoneResult, DoneResult, DoneResult, DoneResult}},
    }};
    return table;
}

NewOrderResultEnum mapOrderResult(OrderRequestKind kind, qint32 Ret)
{
    const auto &table = orderResultTable();
    // The enum value indexes the results array directly, so the order of OrderRequestKind must
    // match the table's column order.
    const auto column = size_t(kind);
    for (const OrderResultRow &row : table) {
        if (!row.other && row.ret == Ret)
            return row.results[column];
    }
    // Rows 10 and 11 are the catch-alls. For example, Ret 7 takes row 10 (DoneResult for every
    // kind), while Ret -6 or 0 takes row 11 (FailedResult for a new market order or a close,
    // DoneResult for the others).
    return table[Ret > 0 ? 10 : 11].results[column];
}

} // namespace orbiton
