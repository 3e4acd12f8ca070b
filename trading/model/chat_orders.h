#pragma once
// Dealer-routed order records: a client request (a new order or the liquidation of a position)
// on its way to a dealer, with the times of its routing, and the set of them keyed by request id.

#include "platform/clock.h"
#include "trading/infrastructure/safe_object.h"
#include "trading/infrastructure/trading_enums.h"
#include "trading/model/keyed_set.h"
#include "trading/model/orders.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace kestro {

enum NewOrLiquidateEnum : qint32 {
    NewType = 1,
    LiquidateType = 2,
};

enum ChatTypeEnum : qint32 {
    REQUEST_TYPE = 1,
    PENDING_TYPE = 2,
};

class CChatOrder : public ISafeObject
{
public:
    // The clock stamps the creation, send and dealer times; the system clock when none is given.
    explicit CChatOrder(std::shared_ptr<const platform::Clock> clock = {});
    ~CChatOrder() override;

    QDateTime CreatedDate() const { return m_createdDate; }
    void OrderSentNow();
    // Takes the record back from its dealer: Dealer -1 (stamping ReceivedTime), not sent, and
    // no SentToDealer.
    void OrderNotSent();
    bool IsSent() const { return m_sentTime.has_value(); }
    // Whole-second boundaries between the send and now, either way round; -1 when not sent.
    qint32 TimeAfterSend() const;

    qint32 ID() const { return m_id; }
    void setID(qint32 v) { m_id = v; }
    qint32 Dealer() const { return m_dealer; }
    // Also stamps ReceivedTime with now.
    void setDealer(qint32 v);
    qint32 AccountID() const { return m_accountId; }
    void setAccountID(qint32 v) { m_accountId = v; }
    qint32 ClientID() const { return m_clientId; }
    void setClientID(qint32 v) { m_clientId = v; }
    qint32 SymbolID() const { return m_symbolId; }
    void setSymbolID(qint32 v) { m_symbolId = v; }
    OperationTypeEnum BuySell() const { return m_buySell; }
    void setBuySell(OperationTypeEnum v) { m_buySell = v; }
    double lots() const { return m_lots; }
    void setLots(double v) { m_lots = v; }
    double OpenLots() const { return m_openLots; }
    void setOpenLots(double v) { m_openLots = v; }
    double Price() const { return m_price; }
    void setPrice(double v) { m_price = v; }
    double OpenPrice() const { return m_openPrice; }
    void setOpenPrice(double v) { m_openPrice = v; }
    qint32 OpenTicket() const { return m_openTicket; }
    void setOpenTicket(qint32 v) { m_openTicket = v; }
    double RefHitPrice() const { return m_refHitPrice; }
    void setRefHitPrice(double v) { m_refHitPrice = v; }
    double hitPrice() const { return m_hitPrice; }
    void setHitPrice(double v) { m_hitPrice = v; }
    NewOrLiquidateEnum NewOrLiquidate() const { return m_newOrLiquidate; }
    void setNewOrLiquidate(NewOrLiquidateEnum v) { m_newOrLiquidate = v; }
    MarketOrderStatusEnum status() const { return m_status; }
    void setStatus(MarketOrderStatusEnum v) { m_status = v; }
    MarketOrLimitOrderEnum MarketOrLimitOrder() const { return m_marketOrLimitOrder; }
    void setMarketOrLimitOrder(MarketOrLimitOrderEnum v) { m_marketOrLimitOrder = v; }
    qint32 ClientSID() const { return m_clientSid; }
    void setClientSID(qint32 v) { m_clientSid = v; }
    qint32 MakerClientID() const { return m_makerClientId; }
    void setMakerClientID(qint32 v) { m_makerClientId = v; }
    QString MakerClientIP() const { return m_makerClientIp; }
    void setMakerClientIP(const QString &v) { m_makerClientIp = v; }
    // Whatever object stands for the dealer. The record only refers to it: letting go of it
    // never tears the dealer down.
    const std::shared_ptr<void> &SentToDealer() const { return m_sentToDealer; }
    void setSentToDealer(std::shared_ptr<void> v) { m_sentToDealer = std::move(v); }
    QDateTime RequestTime() const { return m_requestTime; }
    void setRequestTime(const QDateTime &v) { m_requestTime = v; }
    bool FromSystem() const { return m_fromSystem; }
    void setFromSystem(bool v) { m_fromSystem = v; }
    QDateTime DealerTime() const { return m_dealerTime; }
    void setDealerTime(const QDateTime &v) { m_dealerTime = v; }
    QDateTime ReceivedTime() const { return m_receivedTime; }
    void setReceivedTime(const QDateTime &v) { m_receivedTime = v; }
    QString DeliveryItems() const { return m_deliveryItems; }
    void setDeliveryItems(const QString &v) { m_deliveryItems = v; }
    QString Note() const { return m_note; }
    void setNote(const QString &v) { m_note = v; }

    // Drops the dealer reference.
    void Deallocate() override;

private:
    std::shared_ptr<const platform::Clock> m_clock;
    QDateTime m_createdDate;
    std::optional<QDateTime> m_sentTime;
    qint32 m_id = 0;
    qint32 m_dealer = 0;
    qint32 m_accountId = 0;
    qint32 m_clientId = 0;
    qint32 m_symbolId = 0;
    OperationTypeEnum m_buySell = OperationTypeEnum(0);
    double m_lots = 0;
    double m_openLots = 0;
    double m_price = 0;
    double m_openPrice = 0;
    qint32 m_openTicket = 0;
    double m_refHitPrice = 0;
    double m_hitPrice = 0;
    NewOrLiquidateEnum m_newOrLiquidate = NewOrLiquidateEnum(0);
    MarketOrderStatusEnum m_status = MarketOrderStatusEnum(0);
    MarketOrLimitOrderEnum m_marketOrLimitOrder = MarketOrLimitOrderEnum(0);
    qint32 m_clientSid = 0;
    qint32 m_makerClientId = 0;
    QString m_makerClientIp;
    std::shared_ptr<void> m_sentToDealer;
    QDateTime m_requestTime;
    bool m_fromSystem = false;
    QDateTime m_dealerTime;
    QDateTime m_receivedTime;
    QString m_deliveryItems;
    QString m_note;
};

// Dealer records keyed by request id.
class CChatOrders : public KeyedSet<CChatOrder>, public ISafeObject
{
public:
    explicit CChatOrders(std::shared_ptr<const platform::Clock> clock = {});
    ~CChatOrders() override;

    // A request time of 1 January 1900 at midnight stands for a missing time and becomes now.
    // An id already listed raises a fault; the set is unchanged and the new record dropped.
    std::shared_ptr<CChatOrder> Add(MarketOrLimitOrderEnum MarketOrLimitOrder, qint32 ID, qint32 Dealer,
                                    qint32 AccountID, qint32 ClientID, qint32 SymID,
                                    OperationTypeEnum BuySell, double lots, double Price, double OpenPrice,
                                    double hitPrice, double RefHitPrice, NewOrLiquidateEnum NewOrLiq,
                                    MarketOrderStatusEnum status, qint32 MakerClientID,
                                    const QString &MakerClientIP, double OpenLots, qint32 ClientSID,
                                    qint32 OpenTicket, const QDateTime &RequestTime, bool FromSystem);
    // Inserts an existing record under its id and returns it; the caller keeps its reference.
    // An id already listed, or no record, raises a fault.
    std::shared_ptr<CChatOrder> AddObject(const std::shared_ptr<CChatOrder> &vOrder);
    const KeyedCollection<CChatOrder> &Children() const { return Items(); }

    // Releases every record and empties the set; a second run does nothing.
    void Deallocate() override { releaseAll(m_items); }

private:
    std::shared_ptr<const platform::Clock> m_clock;
};

} // namespace kestro
