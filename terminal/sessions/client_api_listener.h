#pragma once
// The one listener of a client-API object: a function per event the terminal handles, with the
// API's own names, argument orders and value objects. The API object calls it directly, in the
// order the API reports. A fault that a handler lets out stops at the seam (faultTrapped): it
// is the terminal's own, so the API object, its connection and the rest of what it is handing
// out go on. The load's completion (AllDataAreLoaded) is the exception: its fault goes back to
// the API object, whose connection drops and logs in again (SessionDropped says why).
//
// Each event ignores what it reports unless the listener overrides it: the session handles
// them all, the requote dialog its two order answers. Object arguments are the API's shared
// views: read them during the call and keep a copy, never a reference.

#include "client_api/facade/api_enums.h"
#include "client_api/facade/value_objects.h"
#include "trading/infrastructure/trading_enums.h"
#include "trading/model/chat_orders.h"

#include <QString>
#include <QtGlobal>

namespace marvane {

class ClientApiListener
{
public:
    using COSymbol = orbiton::COSymbol;
    using COOpenPosition = orbiton::COOpenPosition;
    using COOrder = orbiton::COOrder;
    using NewOrderResultEnum = orbiton::NewOrderResultEnum;
    using OperationTypeEnum = kestro::OperationTypeEnum;
    using NewOrLiquidateEnum = kestro::NewOrLiquidateEnum;

    ClientApiListener(const ClientApiListener &) = delete;
    ClientApiListener &operator=(const ClientApiListener &) = delete;

    // --- in the API's order
    virtual void ServerTime(const QString & /*STime*/) {}
    virtual void SessionDisconnected() {}
    virtual void InvalidUsernamePassword() {}
    virtual void ConnectionState(bool /*IsConnected*/) {}
    virtual void WaitingMode(orbiton::WaitingModeEnum /*Mode*/) {}
    virtual void SymbolPricesChanged(const COSymbol & /*Symbol*/) {}
    virtual void SymbolHighLowChanged(const COSymbol & /*Symbol*/) {}
    virtual void SymbolsLoaded() {}
    virtual void OpenPositionsLoaded() {}
    virtual void PendingOrdersLoaded() {}
    virtual void AllDataAreLoaded() {}
    virtual void SummariesChanged(double /*Balance*/, double /*FltPL*/, double /*Credit*/, double /*Equity*/,
                                  double /*marginReq*/, double /*MarginLevel*/, double /*EffMargin*/) {}
    virtual void PosFloatingPLChanged(const COOpenPosition & /*pos*/) {}
    virtual void DeleteOpenPosition(const COOpenPosition & /*pos*/) {}
    virtual void UpdateOpenPosition(const COOpenPosition & /*pos*/) {}
    virtual void NewOpenPosition(const COOpenPosition & /*pos*/) {}
    virtual void NewOrderResult(NewOrderResultEnum /*Result*/, double /*AtPrice*/, qint16 /*PosOrOrder*/,
                                qint32 /*OrderID*/, OperationTypeEnum /*BuySell*/, double /*Lots*/,
                                const COSymbol & /*Symbol*/, const QString & /*ServerTime*/,
                                const QString & /*TransTag*/) {}
    virtual void NewLimitOrderResult(NewOrderResultEnum /*Result*/, qint32 /*OrderID*/, const QString & /*ServerTime*/,
                                     const QString & /*TransTag*/) {}
    virtual void UpdateLimitOrderResult(NewOrderResultEnum /*Result*/, qint32 /*OrderID*/,
                                        const QString & /*ServerTime*/, const QString & /*TransTag*/) {}
    virtual void DeleteLimitOrderResult(NewOrderResultEnum /*Result*/, const QString & /*OrderIDs*/,
                                        const QString & /*TransTag*/) {}
    virtual void NewSLTPOrderResult(NewOrderResultEnum /*Result*/, qint32 /*OrderID*/, const QString & /*ServerTime*/,
                                    const QString & /*TransTag*/) {}
    virtual void UpdateSLTPOrderResult(NewOrderResultEnum /*Result*/, qint32 /*OrderID*/,
                                       const QString & /*ServerTime*/, const QString & /*TransTag*/) {}
    virtual void DeleteSLTPOrderResult(NewOrderResultEnum /*Result*/, const QString & /*OrderIDs*/,
                                       const QString & /*TransTag*/) {}
    virtual void MarketOrderAccepted(qint32 /*AccountID*/, qint32 /*OrderID*/, qint32 /*Ticket*/,
                                     OperationTypeEnum /*BuySell*/, double /*Lots*/, const COSymbol & /*Symbol*/,
                                     double /*Price*/, NewOrLiquidateEnum /*NewOrLiq*/, double /*RequestedPrice*/) {}
    virtual void MarketOrderRejected(qint32 /*OrderID*/, OperationTypeEnum /*BuySell*/, double /*Lots*/,
                                     const COSymbol & /*Symbol*/, double /*Price*/, NewOrLiquidateEnum /*NewOrLiq*/,
                                     const QString & /*Comment*/) {}
    virtual void OrderTimer(qint32 /*OrderID*/, qint32 /*AccountID*/, OperationTypeEnum /*BuySell*/, double /*Lots*/,
                            const COSymbol & /*Symbol*/, double /*OldPrice*/, double /*NewPrice*/,
                            qint32 /*OpenTicket*/, qint16 /*CurrentTimer*/, qint16 /*AllTimer*/) {}
    virtual void CloseOrderResult(NewOrderResultEnum /*Result*/, double /*AtPrice*/, qint16 /*PosOrOrder*/,
                                  qint32 /*OrderID*/, OperationTypeEnum /*BuySell*/, double /*Lots*/,
                                  const COSymbol & /*Symbol*/, const QString & /*ServerTime*/, qint32 /*OpenTicket*/,
                                  const QString & /*TransTag*/) {}
    virtual void NewPendingOrder(const COOrder & /*Order*/) {}
    virtual void DeletePendingOrder(const COOrder & /*Order*/) {}
    virtual void LimitOrderAccepted(qint32 /*AccountID*/, qint32 /*OrderID*/, qint32 /*Ticket*/,
                                    OperationTypeEnum /*BuySell*/, double /*Lots*/, const COSymbol & /*Symbol*/) {}
    virtual void LimitOrderCanceledNoMoney(qint32 /*AccountID*/, qint32 /*OrderID*/, qint32 /*Ticket*/,
                                           OperationTypeEnum /*BuySell*/, double /*Lots*/,
                                           const COSymbol & /*Symbol*/) {}
    virtual void LimitOrderCanceledCannotHdg(qint32 /*AccountID*/, qint32 /*OrderID*/, qint32 /*Ticket*/,
                                             OperationTypeEnum /*BuySell*/, double /*Lots*/,
                                             const COSymbol & /*Symbol*/) {}
    virtual void SlTpOrderAccepted(qint32 /*AccountID*/, qint32 /*OrderID*/, qint32 /*Ticket*/) {}
    virtual void SlTpOrderCanceledNoMoney(qint32 /*AccountID*/, qint32 /*OrderID*/, qint32 /*Ticket*/) {}
    virtual void ServerRouted(const QString & /*OldIP*/, const QString & /*NewIP*/) {}
    // The session dropped its connection and logs in again: Reason in short, Detail (or empty).
    virtual void SessionDropped(const QString & /*Reason*/, const QString & /*Detail*/) {}
    // A pushed price was refused (Price as the server sent it); its symbol kept its prices.
    virtual void PriceRefused(const QString & /*Symbol*/, const QString & /*Price*/, const QString & /*Reason*/) {}

    // --- the seam's own
    // A handler above let `fault` out; the seam caught it. By default it goes to the standard
    // error, as one caught with no listener left does.
    virtual void faultTrapped(const QString &fault) { warnOfFault(fault); }
    static void warnOfFault(const QString &fault)
    {
        qWarning("A handler of an account session failed: %s", qUtf8Printable(fault));
    }

protected:
    ClientApiListener() = default;
    ~ClientApiListener() = default;
};

// Ignores every event: what an API object tells while no one listens.
class IdleClientApiListener final : public ClientApiListener
{
};

} // namespace marvane
