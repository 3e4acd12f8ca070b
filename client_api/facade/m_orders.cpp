/*
 * A requote countdown: CMOrders::Add fills a CMOrder once through its write-once setters, stores
 * it under its ID's key and starts it. After that each one-second tick counts down and reports to
 * the accounts manager, until the count reaches zero or End detaches the manager. Removal and the
 * collection's destructor both call End, so a requote that is out of the store sends no more
 * reports.
 */
#include "client_api/facade/m_orders.h"

#include "client_api/facade/accounts_manager.h"
#include "platform/fault.h"

#include <utility>

namespace orbiton {

namespace {

constexpr int OneSecond = 1000;

// Writes only while the member still holds its default value: setID(9) then setID(4) keeps 9, but
// setID(0) then setID(9) gives 9.
template <typename T>
void writeOnce(T &member, const T &value)
{
    if (member == T())
        member = value;
}

} // namespace

CMOrder::CMOrder(std::unique_ptr<platform::ITimer> timer)
    : m_timer(std::move(timer))
{
    // A missing timer is refused here, which is why a collection built with no timer factory
    // cannot add orders.
    if (!m_timer)
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("A requote needs a timer"));
    m_timer->setInterval(OneSecond);
    m_timer->setEnabled(false);
    m_tickConnection = m_timer->tick.connect([this] { OnTick(); });
}

CMOrder::~CMOrder() = default;

void CMOrder::Start()
{
    // Set one above the seconds because Start ticks at once: with 5 seconds the reports show 5, 4,
    // 3, 2, 1, 0, and at 0 the timer stops.
    m_currentTimer = qint16(m_allTimerSeconds + 1);
    m_timer->setEnabled(true);
    OnTick();
}

void CMOrder::End()
{
    // Clearing the manager first makes any later tick or report do nothing.
    m_manager = nullptr;
    m_timer->setEnabled(false);
}

void CMOrder::OnTick()
{
    // The report may take this requote out of the store, its only owner: it and its timer
    // stay alive until the report has returned.
    const auto self = shared_from_this();
    --m_currentTimer;
    if (m_currentTimer < 1)
        m_timer->setEnabled(false);
    NotifyOrderTimer();
}

void CMOrder::NotifyOrderTimer()
{
    // With no manager nothing is reported, which covers both a requote that was never given one
    // and one that has been ended.
    if (m_manager)
        m_manager->RaiseOrderTimer(shared_from_this());
}

void CMOrder::setID(qint32 value) { writeOnce(m_id, value); }
void CMOrder::setLots(double value) { writeOnce(m_lots, value); }
void CMOrder::setOpenTicket(qint32 value) { writeOnce(m_openTicket, value); }
void CMOrder::setAccountID(qint32 value) { writeOnce(m_accountId, value); }
void CMOrder::setOldPrice(double value) { writeOnce(m_oldPrice, value); }
void CMOrder::setNewPrice(double value) { writeOnce(m_newPrice, value); }
void CMOrder::setAllTimerSeconds(qint16 value) { writeOnce(m_allTimerSeconds, value); }

void CMOrder::setSymbol(std::shared_ptr<const COSymbol> value)
{
    if (!m_symbol)
        m_symbol = std::move(value);
}

void CMOrder::setAccountsManagerRef(CAccountsManager *value)
{
    if (!m_manager)
        m_manager = value;
}

CMOrders::CMOrders(std::function<std::unique_ptr<platform::ITimer>()> createTimer)
    : m_createTimer(std::move(createTimer))
{
}

CMOrders::~CMOrders()
{
    // Ends every requote so that none goes on reporting once the collection is gone.
    for (const auto &order : m_items)
        order->End();
}

std::shared_ptr<CMOrder> CMOrders::Add(qint16 AllTimerSeconds, CAccountsManager *AccountsManagerRef, double NewPrice,
                                       double OldPrice, qint32 AccountID, qint32 OpenTicket, double Lots,
                                       kestro::OperationTypeEnum BuySell, std::shared_ptr<const COSymbol> Symbol,
                                       qint32 ID)
{
    const QString key = keyOf(ID);
    if (m_items.Contains(key))
        throw platform::Fault(platform::FaultKind::InvalidArgument,
                              QStringLiteral("Key '%1' is already in the collection").arg(key));
    // With no factory a null timer is passed on, and the constructor then raises a Fault.
    auto order = std::make_shared<CMOrder>(m_createTimer ? m_createTimer() : nullptr);
    order->setAllTimerSeconds(AllTimerSeconds);
    order->setAccountsManagerRef(AccountsManagerRef);
    order->setNewPrice(NewPrice);
    order->setOldPrice(OldPrice);
    order->setAccountID(AccountID);
    order->setOpenTicket(OpenTicket);
    order->setLots(Lots);
    order->setBuySell(BuySell);
    order->setSymbol(std::move(Symbol));
    order->setID(ID);
    // Stored before Start, so the order is already in the store when Start sends its first report.
    m_items.Add(order, key);
    order->Start();
    return order;
}

std::shared_ptr<CMOrder> CMOrders::Item(const QString &key) const
{
    return m_items.Item(key);
}

std::shared_ptr<CMOrder> CMOrders::Item(int position) const
{
    return m_items.ItemAt(position);
}

void CMOrders::Remove(const QString &key)
{
    if (const auto order = m_items.Item(key)) {
        m_items.Remove(key);
        // Ended only after it has been taken out, so it sends no further reports once it is gone
        // from the store.
        order->End();
    }
}

void CMOrders::Remove(int position)
{
    if (const auto order = m_items.ItemAt(position)) {
        m_items.RemoveAt(position);
        order->End();
    }
}

QList<std::shared_ptr<CMOrder>> CMOrders::NewEnum() const
{
    // A copy of the current list: removing orders while walking it does not change the copy.
    return QList<std::shared_ptr<CMOrder>>(m_items.begin(), m_items.end());
}

} // namespace orbiton
