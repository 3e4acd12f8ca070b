#pragma once
// The terminal's seam to one client-API object: the members of the API that the terminal calls
// and the events it handles, with the API's own names, argument orders and value objects.
// Each account session holds one; the program's factory makes the forwarder over the real API,
// tests make a scripted fake.
//
// Lookups answer a new view per call, or none. Object arguments of events are the API's
// shared views: read them during the event and keep a copy, never a reference.

#include "client_api/facade/api_enums.h"
#include "client_api/facade/value_objects.h"
#include "platform/event.h"
#include "platform/runtime.h"
#include "trading/infrastructure/trading_enums.h"
#include "trading/model/chat_orders.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace marvane {

class ClientApi
{
public:
    using COSymbol = orbiton::COSymbol;
    using COOpenPosition = orbiton::COOpenPosition;
    using COOrder = orbiton::COOrder;
    using CallingResultsEnum = orbiton::CallingResultsEnum;
    using NewOrderResultEnum = orbiton::NewOrderResultEnum;
    using OperationTypeEnum = kestro::OperationTypeEnum;
    using NewOrLiquidateEnum = kestro::NewOrLiquidateEnum;

    virtual ~ClientApi() = default;

    // --- login and the session
    virtual void SetLoginInfo(const QString &Username, const QString &Password, const QString &ServerIP,
                              qint32 ServerPort) = 0;
    virtual void Login() = 0;
    virtual void Disconnect() = 0;
    virtual bool LogedOn() const = 0;
    virtual CallingResultsEnum SelectAccount(qint32 AccountID) = 0;
    // The seven outputs are left as they were unless the answer is SuccessResult.
    virtual CallingResultsEnum AccountSummaries(qint32 AccountID, double &Balance, double &FltPL, double &Credit,
                                                double &Equity, double &marginReq, double &MarginLevel,
                                                double &EffMargin) = 0;

    // --- lookups (positions from 1)
    virtual qint32 SymbolsCount() const = 0;
    virtual std::optional<COSymbol> SymbolByIndex(qint32 Index) const = 0;
    virtual std::optional<COSymbol> SymbolByID(qint32 ID) const = 0;
    virtual std::optional<COSymbol> SymbolByName(const QString &Name) const = 0;
    virtual qint32 OpenPositionsCount() const = 0;
    virtual std::optional<COOpenPosition> OpenPositionByIndex(qint32 Index) const = 0;
    virtual std::optional<COOpenPosition> OpenPositionByTicket(qint32 Ticket) const = 0;
    virtual qint32 OrdersCount() const = 0;
    virtual std::optional<COOrder> OrderByIndex(qint32 Index) const = 0;
    virtual std::optional<COOrder> OrderByID(qint32 OrderID) const = 0;

    // --- session values
    virtual double GMTOffset() const = 0;
    virtual double ServerGMTOffset() const = 0;
    virtual double LimitOffset(qint32 SymbolID) const = 0;
    virtual double StopOffset(qint32 SymbolID) const = 0;

    // --- requests; SL and TP: an empty text means none
    virtual CallingResultsEnum NewMarketOrder(OperationTypeEnum BuySell, qint32 SymbolID, double Lots,
                                              const QString &TransTag = {}, const QString &Note = {}) = 0;
    virtual CallingResultsEnum NewLimitOrder(OperationTypeEnum OrderType, qint32 SymbolID, double Lots,
                                             double AtPrice, const QVariant &SL = QString(),
                                             const QVariant &TP = QString(), const QString &TransTag = {},
                                             const QString &Note = {}) = 0;
    virtual CallingResultsEnum UpdateLimitOrder(qint32 OrderID, double Lots, double NewPrice,
                                                const QVariant &SL = QString(), const QVariant &TP = QString(),
                                                const QString &TransTag = {}, const QString &Note = {}) = 0;
    virtual CallingResultsEnum DeleteLimitOrder(const QString &OrderIDs, const QString &TransTag = {}) = 0;
    virtual CallingResultsEnum NewSLTPOrder(qint32 Ticket, double Lots, const QVariant &SL = QString(),
                                            const QVariant &TP = QString(), const QString &TransTag = {}) = 0;
    virtual CallingResultsEnum UpdateSLTPOrder(qint32 OrderID, double Lots, const QVariant &SL = QString(),
                                               const QVariant &TP = QString(), const QString &TransTag = {}) = 0;
    virtual CallingResultsEnum DeleteSLTPOrder(const QString &OrderIDs, const QString &TransTag = {}) = 0;
    virtual CallingResultsEnum CloseMarketOrder(const QString &Tickets, const QString &Lots,
                                                const QString &TransTag = {}) = 0;
    virtual CallingResultsEnum AcceptOrder(qint32 OrderID) = 0;
    virtual CallingResultsEnum RejectOrder(qint32 OrderID) = 0;

    // --- the events the terminal handles, in the API's order
    platform::Event<const QString &> ServerTime;
    platform::Event<> SessionDisconnected;
    platform::Event<> InvalidUsernamePassword;
    platform::Event<bool> ConnectionState;
    platform::Event<orbiton::WaitingModeEnum> WaitingMode;
    platform::Event<const COSymbol &> SymbolPricesChanged;
    platform::Event<const COSymbol &> SymbolHighLowChanged;
    platform::Event<> SymbolsLoaded;
    platform::Event<> OpenPositionsLoaded;
    platform::Event<> PendingOrdersLoaded;
    platform::Event<> AllDataAreLoaded;
    platform::Event<double, double, double, double, double, double, double> SummariesChanged;
    platform::Event<const COOpenPosition &> PosFloatingPLChanged;
    platform::Event<const COOpenPosition &> DeleteOpenPosition;
    platform::Event<const COOpenPosition &> UpdateOpenPosition;
    platform::Event<const COOpenPosition &> NewOpenPosition;
    // Result, AtPrice, PosOrOrder, OrderID, BuySell, Lots, Symbol, ServerTime, TransTag
    platform::Event<NewOrderResultEnum, double, qint16, qint32, OperationTypeEnum, double, const COSymbol &,
                    const QString &, const QString &>
        NewOrderResult;
    // Result, OrderID, ServerTime, TransTag
    platform::Event<NewOrderResultEnum, qint32, const QString &, const QString &> NewLimitOrderResult;
    platform::Event<NewOrderResultEnum, qint32, const QString &, const QString &> UpdateLimitOrderResult;
    // Result, OrderIDs, TransTag
    platform::Event<NewOrderResultEnum, const QString &, const QString &> DeleteLimitOrderResult;
    platform::Event<NewOrderResultEnum, qint32, const QString &, const QString &> NewSLTPOrderResult;
    platform::Event<NewOrderResultEnum, qint32, const QString &, const QString &> UpdateSLTPOrderResult;
    platform::Event<NewOrderResultEnum, const QString &, const QString &> DeleteSLTPOrderResult;
    // AccountID, OrderID, Ticket, BuySell, Lots, Symbol, Price, NewOrLiq, RequestedPrice
    platform::Event<qint32, qint32, qint32, OperationTypeEnum, double, const COSymbol &, double, NewOrLiquidateEnum,
                    double>
        MarketOrderAccepted;
    // OrderID, BuySell, Lots, Symbol, Price, NewOrLiq, Comment
    platform::Event<qint32, OperationTypeEnum, double, const COSymbol &, double, NewOrLiquidateEnum, const QString &>
        MarketOrderRejected;
    // OrderID, AccountID, BuySell, Lots, Symbol, OldPrice, NewPrice, OpenTicket, CurrentTimer, AllTimer
    platform::Event<qint32, qint32, OperationTypeEnum, double, const COSymbol &, double, double, qint32, qint16, qint16>
        OrderTimer;
    // Result, AtPrice, PosOrOrder, OrderID, BuySell, Lots, Symbol, ServerTime, OpenTicket, TransTag
    platform::Event<NewOrderResultEnum, double, qint16, qint32, OperationTypeEnum, double, const COSymbol &,
                    const QString &, qint32, const QString &>
        CloseOrderResult;
    platform::Event<const COOrder &> NewPendingOrder;
    platform::Event<const COOrder &> DeletePendingOrder;
    // AccountID, OrderID, Ticket, BuySell, Lots, Symbol
    platform::Event<qint32, qint32, qint32, OperationTypeEnum, double, const COSymbol &> LimitOrderAccepted;
    platform::Event<qint32, qint32, qint32, OperationTypeEnum, double, const COSymbol &> LimitOrderCanceledNoMoney;
    platform::Event<qint32, qint32, qint32, OperationTypeEnum, double, const COSymbol &> LimitOrderCanceledCannotHdg;
    // AccountID, OrderID, Ticket
    platform::Event<qint32, qint32, qint32> SlTpOrderAccepted;
    platform::Event<qint32, qint32, qint32> SlTpOrderCanceledNoMoney;
    // OldIP, NewIP
    platform::Event<const QString &, const QString &> ServerRouted;
};

// Makes one API object for a new session, with the terminal's runtime (clock, timers,
// connections, notifier). None when no API object can be made.
using ClientApiFactory = std::function<std::unique_ptr<ClientApi>(const platform::Runtime &)>;

} // namespace marvane
