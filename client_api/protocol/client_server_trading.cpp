// The trading requests: market orders and closing, entry and stop-loss/take-profit orders,
// requote answers and hedge closing.

#include "client_api/protocol/client_server.h"

#include "client_api/protocol/request_parameters.h"
#include "trading/infrastructure/tokens_enum.h"

namespace orbiton {

using P = RequestParameters;

namespace {

// "1" for a dealer, "0" for every other kind of user.
bool dealerFlag(kestro::UserTypeEnum WhoType)
{
    // Only an exact match with DEALER_USER_TYPE gives true; every other value of the enum gives
    // false, and WhoID plays no part in the flag.
    return WhoType == kestro::DEALER_USER_TYPE;
}

// The order a requote answer concerns.
P requotedOrder(qint32 ClientID, qint32 AccountID, qint32 OrderID)
{
    P params;
    // The three fields go out in the order client, account, order. TimerExpired and
    // ClientRejectOrder share this layout and differ only in their token.
    params.plain(ClientID).plain(AccountID).plain(OrderID);
    return params;
}

// The cancellation of entry orders or of stop-loss/take-profit orders: one layout for both.
P cancellation(qint32 ClientID, qint32 AccountID, const QString &OrIDs, kestro::UserTypeEnum WhoType, qint32 WhoID,
               const QString &TransTag)
{
    P params;
    // The request carries the user type twice: as its raw value and as the dealer flag derived
    // from it. OrIDs goes out as one text field, unchanged, so one request can name several
    // orders. Nothing here splits or checks it, and an empty string is sent as it is.
    params.plain(ClientID).plain(AccountID).text(OrIDs).plain(WhoType).plain(WhoID).flag(dealerFlag(WhoType)).text(TransTag);
    return params;
}

} // namespace

// Sends the same three fields as a rejection; only the token tells the two requests apart.
QVariant CClientServer::TimerExpired(qint32 ClientID, qint32 AccountID, qint32 OrderID)
{
    Request(kestro::TIMER_EXPIRED_TOKEN, requotedOrder(ClientID, AccountID, OrderID));
    // Always returns an empty QVariant, whatever happens to the request, so a caller cannot learn
    // the outcome from the return value. The same holds for every QVariant request in this file.
    return {};
}

// Same layout as TimerExpired, under the reject token.
QVariant CClientServer::ClientRejectOrder(qint32 ClientID, qint32 AccountID, qint32 OrderID)
{
    Request(kestro::REJECT_ORDER_TOKEN, requotedOrder(ClientID, AccountID, OrderID));
    return {};
}

QVariant CClientServer::ClientAcceptOrder(qint32 ClientID, qint32 AccountID, qint32 OrderID, double NewPrice,
                                          qint32 LoginUser)
{
    // Starts with the same three fields as a rejection, then adds NewPrice through real() and the
    // login user through plain().
    Request(kestro::ACCEPT_ORDER_TOKEN,
            P().plain(ClientID).plain(AccountID).plain(OrderID).real(NewPrice).plain(LoginUser));
    return {};
}

// The effective margin is the only double here that goes through rounded() rather than real(). It
// is sent after LoginUser even though it comes before LoginUser in the signature, so the request
// order does not follow the parameter order.
QVariant CClientServer::NewOrder(qint32 vClient, qint32 vAccount, qint32 SymID, kestro::OperationTypeEnum BuySell,
                                 double vLots, double vPrice, double vEffMargin, qint32 LoginUser,
                                 const QString &LastTickTime, const QString &LastQTime, const QString &TransTag,
                                 const QString &Note, const QString &vDeliveryItems)
{
    // The order of this chain is the request layout: ids and side, lots and price as reals, the
    // login user, the rounded margin, then five texts. vDeliveryItems goes last and unchanged,
    // even when it is empty.
    Request(kestro::NEW_ORDER_TOKEN, P().plain(vClient)
                                         .plain(vAccount)
                                         .plain(SymID)
                                         .plain(BuySell)
                                         .real(vLots)
                                         .real(vPrice)
                                         .plain(LoginUser)
                                         .rounded(vEffMargin)
                                         .text(LastTickTime)
                                         .text(LastQTime)
                                         .text(TransTag)
                                         .text(Note)
                                         .text(vDeliveryItems));
    return {};
}

// SL and TP are QVariants passed straight to value(), so the caller decides their type. An invalid
// QVariant reaches value() as it is.
QVariant CClientServer::NewLimitOrder(qint32 vClient, qint32 vAccount, qint32 SymID, double vLots, double vPrice,
                                      kestro::OperationTypeEnum OrderType, const QVariant &SL, const QVariant &TP,
                                      kestro::UserTypeEnum WhoType, qint32 WhoID, const QString &LastTickTime,
                                      const QString &LastQTime, const QString &TransTag, const QString &Note)
{
    // Unlike NewOrder, no login user is sent. WhoType, WhoID and the dealer flag, in that order
    // after SL and TP, say who placed the order.
    Request(kestro::NEW_LIMIT_ORDER_TOKEN, P().plain(vClient)
                                               .plain(vAccount)
                                               .plain(SymID)
                                               .real(vLots)
                                               .real(vPrice)
                                               .plain(OrderType)
                                               .value(SL)
                                               .value(TP)
                                               .plain(WhoType)
                                               .plain(WhoID)
                                               .flag(dealerFlag(WhoType))
                                               .text(LastTickTime)
                                               .text(LastQTime)
                                               .text(TransTag)
                                               .text(Note));
    return {};
}

// Identifies the order by OrID, with its symbol. The new lots are sent after the who-fields, while
// NewLimitOrder sends lots before price.
QVariant CClientServer::UpdateLimitOrder(qint32 ClientID, qint32 AccountID, qint32 OrID, qint32 SymID,
                                         double vNewPrice, const QVariant &vNewSL, const QVariant &vNewTP,
                                         double vNewLots, kestro::UserTypeEnum WhoType, qint32 WhoID,
                                         const QString &LastTickTime, const QString &LastQTime,
                                         const QString &TransTag, const QString &Note)
{
    // Here the dealer flag comes right after the new price, ahead of SL, TP and WhoType, while the
    // new-order requests put it after WhoID. When editing either builder, keep each token's own
    // order.
    Request(kestro::UPDATE_LIMIT_ORDER_TOKEN, P().plain(ClientID)
                                                  .plain(AccountID)
                                                  .plain(OrID)
                                                  .plain(SymID)
                                                  .real(vNewPrice)
                                                  .flag(dealerFlag(WhoType))
                                                  .value(vNewSL)
                                                  .value(vNewTP)
                                                  .plain(WhoType)
                                                  .plain(WhoID)
                                                  .real(vNewLots)
                                                  .text(LastTickTime)
                                                  .text(LastQTime)
                                                  .text(TransTag)
                                                  .text(Note));
    return {};
}

// Shares its layout with DeleteSLTPOrder through cancellation; only the token differs.
QVariant CClientServer::DeleteLimitOrder(qint32 ClientID, qint32 AccountID, const QString &OrIDs,
                                         kestro::UserTypeEnum WhoType, qint32 WhoID, const QString &TransTag)
{
    Request(kestro::DELETE_LIMIT_ORDER_TOKEN, cancellation(ClientID, AccountID, OrIDs, WhoType, WhoID, TransTag));
    return {};
}

// From SL onward, the fields match NewLimitOrder except that Note is missing. The head carries the
// position's Ticket where NewLimitOrder has price and order type.
QVariant CClientServer::NewSLTPOrder(qint32 vClient, qint32 vAccount, qint32 Ticket, qint32 SymID, double Lots,
                                     const QVariant &SL, const QVariant &TP, kestro::UserTypeEnum WhoType,
                                     qint32 WhoID, const QString &LastTickTime, const QString &LastQTime,
                                     const QString &TransTag)
{
    // Lots goes out through real() right after the symbol, before SL and TP.
    Request(kestro::NEW_SL_TP_TOKEN, P().plain(vClient)
                                         .plain(vAccount)
                                         .plain(Ticket)
                                         .plain(SymID)
                                         .real(Lots)
                                         .value(SL)
                                         .value(TP)
                                         .plain(WhoType)
                                         .plain(WhoID)
                                         .flag(dealerFlag(WhoType))
                                         .text(LastTickTime)
                                         .text(LastQTime)
                                         .text(TransTag));
    return {};
}

// Mirrors UpdateLimitOrder's layout, with NewLots in the slot the new price takes there. It sends
// no price, no trailing lots field and no Note.
QVariant CClientServer::UpdateSLTPOrder(qint32 ClientID, qint32 AccountID, qint32 OrID, qint32 SymID,
                                        double NewLots, const QVariant &NewSL, const QVariant &NewTP,
                                        kestro::UserTypeEnum WhoType, qint32 WhoID, const QString &LastTickTime,
                                        const QString &LastQTime, const QString &TransTag)
{
    Request(kestro::UPDATE_SL_TP_ORDER_TOKEN, P().plain(ClientID)
                                                  .plain(AccountID)
                                                  .plain(OrID)
                                                  .plain(SymID)
                                                  .real(NewLots)
                                                  .flag(dealerFlag(WhoType))
                                                  .value(NewSL)
                                                  .value(NewTP)
                                                  .plain(WhoType)
                                                  .plain(WhoID)
                                                  .text(LastTickTime)
                                                  .text(LastQTime)
                                                  .text(TransTag));
    return {};
}

// Same layout as DeleteLimitOrder, under the stop-loss/take-profit cancellation token.
QVariant CClientServer::DeleteSLTPOrder(qint32 ClientID, qint32 AccountID, const QString &OrIDs,
                                        kestro::UserTypeEnum WhoType, qint32 WhoID, const QString &TransTag)
{
    Request(kestro::DELETE_SL_TP_ORDER_TOKEN, cancellation(ClientID, AccountID, OrIDs, WhoType, WhoID, TransTag));
    return {};
}

// Ticket, symbol, prices and lots arrive as strings and are sent through text() as they are. No
// number formatting or checking happens here, so the caller's text is exactly what the request
// carries.
QVariant CClientServer::CloseOrder(qint32 ClientID, qint32 AccountID, const QString &Ticket,
                                   const QString &SymbolID, const QString &Price, const QString &RefPrice,
                                   const QString &Lots, qint32 LoginUser, double EffMargin,
                                   const QString &LastTickTime, const QString &LastQTime, const QString &TransTag)
{
    // A constant "0" text field sits between EffMargin and LastTickTime on every close request.
    // Dropping or moving it would shift the three texts after it to other positions.
    Request(kestro::CLOSE_POS_ORDER_TOKEN, P().plain(ClientID)
                                               .plain(AccountID)
                                               .text(Ticket)
                                               .text(SymbolID)
                                               .text(Price)
                                               .text(RefPrice)
                                               .text(Lots)
                                               .plain(LoginUser)
                                               .real(EffMargin)
                                               .text(QStringLiteral("0"))
                                               .text(LastTickTime)
                                               .text(LastQTime)
                                               .text(TransTag));
    return {};
}

// Puts both tickets in one request. It returns bool rather than QVariant, and the value is false
// on every call, so false here does not report a failure.
bool CClientServer::CloseHedge(qint32 vClient, qint32 vAccount, qint32 vTicket1, qint32 vTicket2, double vLots,
                               double vRefPrice, kestro::UserTypeEnum WhoType, qint32 WhoID)
{
    // The who-fields and the dealer flag close the request, in the same order as NewSLTPOrder.
    // There are no text fields, so no TransTag or tick times are sent.
    Request(kestro::CLOSE_HEDGE_TOKEN, P().plain(vClient)
                                           .plain(vAccount)
                                           .plain(vTicket1)
                                           .plain(vTicket2)
                                           .real(vLots)
                                           .real(vRefPrice)
                                           .plain(WhoType)
                                           .plain(WhoID)
                                           .flag(dealerFlag(WhoType)));
    // Constant, whatever Request did.
    return false;
}

} // namespace orbiton
