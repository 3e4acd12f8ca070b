#pragma once
// The client API's own result enumerations: the immediate answer of a request, the server's
// outcome in order-result events and the outcome of creating a client-tree node or an account.

#include "session_client/waiting_mode.h"

#include <QtGlobal>

namespace orbiton {

// The state of the session behind the WaitingMode event: the session client's own enumeration,
// under the API's name, so that users of the API need nothing from the session client.
using WaitingModeEnum = qdc::WaitingModeEnum;
using enum qdc::WaitingModeEnum;

enum CallingResultsEnum : qint16 {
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

enum CreateClientResultEnum : qint32 {
    SuccessfulClientResult = 1,
    NoPrivilegeClientResult = 2,
    NotValidParentClientResult = 3,
    UsernameAlreadyExistClientResult = 4,
};

enum CreateAccountResultEnum : qint32 {
    SuccessfulAccountResult = 1,
    NoPrivilegeAccountResult = 2,
    ClientNotExistAccountResult = 3,
    AccountIDAlreadyExistAccountResult = 4,
};

// How goods delivered against a bought position reach the client.
enum DeliveryProcessEnum : qint16 {
    Pick_Up_From_Office = 1,
    Deliver_To_Door_Step = 2,
};

enum APITypeEnum : qint16 {
    ClientAPIType = 1,
    BackofficeAPIType = 2,
};

} // namespace orbiton
