/*
 * Keeps dealer-routed order records and stamps their creation, send and dealer-assignment times
 * from one injected clock, so a test clock can drive every time a record holds. CChatOrders hands
 * its clock to each record it creates, fills the record through its setters and stores it under
 * the request id; AddObject stores a record built elsewhere. TimeAfterSend compares the send stamp
 * with now on the local wall clock.
 */
#include "trading/model/chat_orders.h"

#include "platform/numbers.h"
#include "trading/model/model_clock.h"
#include "trading/model/model_numbers.h"

#include <cstdlib>

namespace kestro {

namespace {

// Seconds on the local wall clock, so that second boundaries count as the clock shows them.
qint64 wallSeconds(const QDateTime &t)
{
    // Example: sent at 10:00:00.900 and now 10:00:01.100 give 36000 and 36001 seconds past the
    // day's start, so one boundary is counted though only 0.2 s passed.
    return t.date().toJulianDay() * 86400 + t.time().msecsSinceStartOfDay() / 1000;
}

// The time that stands for "no request time given".
bool isMissingTime(const QDateTime &t)
{
    // QTime equality includes milliseconds, so 00:00:00.001 on that day counts as a real time.
    return t.date() == QDate(1900, 1, 1) && t.time() == QTime(0, 0);
}

} // namespace

CChatOrder::CChatOrder(std::shared_ptr<const platform::Clock> clock)
    : m_clock(clockOrSystem(std::move(clock)))
    , m_createdDate(m_clock->now())
{
}

CChatOrder::~CChatOrder() = default;

void CChatOrder::OrderSentNow()
{
    m_sentTime = m_clock->now();
}

void CChatOrder::OrderNotSent()
{
    setDealer(-1);
    m_sentTime.reset();
    m_sentToDealer.reset();
}

qint32 CChatOrder::TimeAfterSend() const
{
    if (!m_sentTime)
        return -1;
    // llabs makes a clock set back after the send give a positive count.
    const qint64 seconds = std::llabs(wallSeconds(m_clock->now()) - wallSeconds(*m_sentTime));
    return platform::roundToInt32(double(seconds));
}

void CChatOrder::setDealer(qint32 v)
{
    m_dealer = v;
    m_receivedTime = m_clock->now();
}

void CChatOrder::Deallocate()
{
    m_sentToDealer.reset();
}

CChatOrders::CChatOrders(std::shared_ptr<const platform::Clock> clock)
    : m_clock(clockOrSystem(std::move(clock)))
{
}

CChatOrders::~CChatOrders() = default;

std::shared_ptr<CChatOrder> CChatOrders::Add(MarketOrLimitOrderEnum MarketOrLimitOrder, qint32 ID,
                                             qint32 Dealer, qint32 AccountID, qint32 ClientID, qint32 SymID,
                                             OperationTypeEnum BuySell, double lots, double Price,
                                             double OpenPrice, double hitPrice, double RefHitPrice,
                                             NewOrLiquidateEnum NewOrLiq, MarketOrderStatusEnum status,
                                             qint32 MakerClientID, const QString &MakerClientIP,
                                             double OpenLots, qint32 ClientSID, qint32 OpenTicket,
                                             const QDateTime &RequestTime, bool FromSystem)
{
    auto order = std::make_shared<CChatOrder>(m_clock);
    order->setMarketOrLimitOrder(MarketOrLimitOrder);
    // setDealer stamps ReceivedTime, so a new record's ReceivedTime is its creation moment.
    order->setDealer(Dealer);
    order->setID(ID);
    order->setAccountID(AccountID);
    order->setClientID(ClientID);
    order->setSymbolID(SymID);
    order->setBuySell(BuySell);
    order->setLots(lots);
    order->setOpenLots(OpenLots);
    order->setPrice(Price);
    order->setOpenPrice(OpenPrice);
    order->setHitPrice(hitPrice);
    order->setRefHitPrice(RefHitPrice);
    order->setNewOrLiquidate(NewOrLiq);
    order->setStatus(status);
    order->setClientSID(ClientSID);
    order->setMakerClientID(MakerClientID);
    order->setMakerClientIP(MakerClientIP);
    order->setOpenTicket(OpenTicket);
    order->setFromSystem(FromSystem);
    order->setRequestTime(isMissingTime(RequestTime) ? m_clock->now() : RequestTime);
    m_items.Add(order, idKey(ID)); // a duplicate id raises a fault here
    return order;
}

std::shared_ptr<CChatOrder> CChatOrders::AddObject(const std::shared_ptr<CChatOrder> &vOrder)
{
    if (!vOrder)
        objectNotSet();
    m_items.Add(vOrder, idKey(vOrder->ID()));
    return vOrder;
}

} // namespace kestro
