#pragma once
// The terminal's seam to one client-API object: the members of the API that the terminal calls,
// with the API's own names, argument orders and value objects, and the one listener its events
// go to (client_api_listener.h). Each account session holds one; the program's factory makes
// the forwarder over the real API, tests make a scripted fake.
//
// Lookups answer a new view per call, or none.

#include "client_api/facade/api_enums.h"
#include "client_api/facade/value_objects.h"
#include "platform/runtime.h"
#include "trading/infrastructure/trading_enums.h"
#include "trading/model/chat_orders.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace marvane {

class ClientApiListener;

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
    // The account the object acts for now, which every request it sends names; 0 when none.
    virtual qint32 SelectedAccountID() const = 0;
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

    // --- the events: told to one listener, the session that owns this object. It is set when
    // the session starts and cleared (nullptr) before it ends; what this object reports while
    // none is set reaches no one.
    void setListener(ClientApiListener *listener) { m_listener = listener; }

protected:
    ClientApiListener *listener() const { return m_listener; }

private:
    ClientApiListener *m_listener = nullptr; // non-owning
};

// Makes one API object for a new session, with the terminal's runtime (clock, timers,
// connections, notifier). None when no API object can be made.
using ClientApiFactory = std::function<std::unique_ptr<ClientApi>(const platform::Runtime &)>;

} // namespace marvane
