#pragma once
// Result codes of the client API: the immediate answer of every request, and the server's
// outcome carried by the asynchronous result events. Unscoped with a 32-bit base, so a code
// outside the list (the server's 21, say) can still be held and shown.

#include <QtGlobal>

namespace orbiton {

enum CallingResultsEnum : qint32 {
    SuccessResult = 1,
    NoPrivilegeResult = 2,
    InvalidAccountResult = 3,
    CannotChangePriceResult = 4,
    InvalidSymbolIDResult = 5,
    TimerExpiredResult = 6,
    InvalidTicketResult = 7,
    InvalidAmountResult = 8,
    InvalidPriceResult = 9,
    InvalidIDResult = 10,
};

enum NewOrderResultEnum : qint32 {
    DoneResult = 1,
    NotEnoughMoney = 2,
    TradingIsClosed = 3,
    Unable_MarketConditions = 4,
    Unable_BadConnection = 5,
    PositionIsClosed = 6,
    PositionIsPending = 7,
    PositionHasPendingOrders = 8,
    InvalidAmount = 9,
    NotFound = 10,
    AllAmountAreManaged = 11,
    UnableToDoOperation = 12,
    HedgingNotAllowed = 13,
    FailedResult = 100,
};

} // namespace orbiton
