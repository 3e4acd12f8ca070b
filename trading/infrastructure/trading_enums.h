/*
 * Enumerations whose numeric values are fixed because they are written to the wire and into row
 * strings. None of them lists 0, so a zero-initialized variable of any of these types holds no
 * listed value.
 */
#pragma once
// Public enumerations of the trading library. Their values travel on the wire and in row
// strings, so they are fixed. Unscoped with a 32-bit base, so a code outside the list can
// still be held and handed to the description members.

#include <QtGlobal>

namespace kestro {

// Sells are negative and buys positive, with the stop variant one step further from zero, so
// negating a value swaps side and keeps the kind: -BuyStopType equals SellStopType.
enum OperationTypeEnum : qint32 {
    SellStopType = -2,
    SellType = -1,
    BuyType = 1,
    BuyStopType = 2,
};

enum OrdersTypeEnum : qint32 {
    MarketDataType = 1,
    LimitOrdersType = 2,
    SlTpType = 3,
};

// Money leaving the account is negative and money coming in is positive; -2 and 0 have no entry.
enum AccountTransTypeEnum : qint32 {
    DeliveryAccTrans = -4,
    CreditOutAccTrans = -3,
    WithdrawalAccTrans = -1,
    DepositAccTrans = 1,
    AdjustmentAccTrans = 2,
    CreditInAccTrans = 3,
};

enum TransactionTypeEnum : qint32 {
    InsertTransType = 1,
    UpdateTransType = 2,
    DeleteTransType = 3,
};

enum TransactionLogTypeEnum : qint32 {
    NewPositionTransLog = 1,
    LiqPositionTransLog = 2,
    AccountTransTransLog = 3,
    TakeProfitStopLossTransLog = 4,
    LimitStopTransLog = 5,
};

enum AccountHistoryTypeEnum : qint32 {
    NewPositionAccHis = 1,
    LiquidatePositionAccHis = 2,
    AccountTransAccHis = 3,
};

enum UserTypeEnum : qint32 {
    DEALER_USER_TYPE = 1,
    CLIENT_USER_TYPE = 2,
    DEMO_CLIENT_USER_TYPE = 3,
    TICK_ORDERS_LIQ_TYPE = 4,
    WEB_SERVER_TYPE = 5,
    HISTORY_CLIENT_USER_TYPE = 6,
};

enum ClientTypeEnum : qint32 {
    CLIENT_TYPE = 1,
    OFFICE_TYPE = 2,
    OTHER_GROUPS_TYPE = 3,
};

enum ClientSubTypeEnum : qint32 {
    GROUP_SUB_TYPE = 1,
    LOGICAL_SERVER_SUB_TYPE = 2,
};

enum LogicalServerTypeEnum : qint32 {
    REAL_SERVER_TYPE = 1,
    DEMO_SERVER_TYPE = 2,
    HISTORY_SERVER_TYPE = 3,
};

// Some codes are a base code plus 100: 101 and 103 follow 1 and 3, and 119, 120, 130 and 131
// follow 19, 20, 30 and 31. The other values fall in groups at 1 to 4, 10 to 13, 19 to 22, 30 to
// 33 and 40 to 45, and -4 is the only negative code.
enum MarketOrderStatusEnum : qint32 {
    HedgingIsNotAllowed = -4,
    NewOrder_RequestType = 1,
    Rejected_RequestType = 2,
    PriceSent_RequestType = 3,
    TimerExpired_RequestType = 4,
    RequestNewBuy = 10,
    RequestNewSell = 11,
    RequestLiqBuy = 12,
    RequestLiqSell = 13,
    LiqAccepted = 19,
    NewAccepted = 20,
    InvalidPrice = 21,
    DeliveryAccepted = 22,
    NewBuyPriceChanged = 30,
    NewSellPriceChanged = 31,
    LiqBuyPriceChanged = 32,
    LiqSellPriceChanged = 33,
    PriceChangedClientAccept_PendingType = 40,
    PriceChangedTimerExpired_PendingType = 44,
    PriceChangedClientReject_PendingType = 45,
    ClientCancelWhenNew_RequestType = 101,
    ClientCancelWhenPriceSent_RequestType = 103,
    FutureLiqAccepted = 119,
    FutureNewAccepted = 120,
    FutureBuyPriceChanged = 130,
    FutureSellPriceChanged = 131,
};

} // namespace kestro
