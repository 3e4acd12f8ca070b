#pragma once
// Requoted market orders: CMOrder holds one order whose price the dealer changed, with the
// countdown in which its user may accept the new price or reject the order; CMOrders is the
// accounts manager's store of them, keyed by the decimal text of the order id.
//
// A requote reports itself at once when started and then once a second, so a countdown of N
// seconds gives N + 1 reports (N down to 0); each report goes to its accounts manager's
// RaiseOrderTimer. A requote taken out of the store ends: its timer stops and it reports no
// more, even when a holder keeps it. A requote removed while it reports (its user answered it
// from inside the report) stays alive until that report has returned.

#include "client_api/facade/o_symbol.h"
#include "platform/timer.h"
#include "trading/infrastructure/trading_enums.h"
#include "trading/model/keyed_collection.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace orbiton {

class CAccountsManager;

class CMOrder : public std::enable_shared_from_this<CMOrder>
{
public:
    // The timer counts the seconds; it is set to 1000 ms and left disabled until Start.
    explicit CMOrder(std::unique_ptr<platform::ITimer> timer);
    ~CMOrder();
    CMOrder(const CMOrder &) = delete;
    CMOrder &operator=(const CMOrder &) = delete;

    // CurrentTimer = AllTimerSeconds + 1, the timer runs, and the first second is counted at once.
    void Start();

    // Write-once members: a write takes effect only while the member holds its initial value
    // (0, 0.0 or nothing). BuySell takes every write.
    qint32 ID() const { return m_id; }
    void setID(qint32 value);
    std::shared_ptr<const COSymbol> Symbol() const { return m_symbol; }
    void setSymbol(std::shared_ptr<const COSymbol> value);
    kestro::OperationTypeEnum BuySell() const { return m_buySell; }
    void setBuySell(kestro::OperationTypeEnum value) { m_buySell = value; }
    double Lots() const { return m_lots; }
    void setLots(double value);
    qint32 OpenTicket() const { return m_openTicket; }
    void setOpenTicket(qint32 value);
    qint32 AccountID() const { return m_accountId; }
    void setAccountID(qint32 value);
    double OldPrice() const { return m_oldPrice; }
    void setOldPrice(double value);
    double NewPrice() const { return m_newPrice; }
    void setNewPrice(double value);
    // The manager the reports go to; not owned. Cleared when the requote ends.
    void setAccountsManagerRef(CAccountsManager *value);
    qint16 AllTimerSeconds() const { return m_allTimerSeconds; }
    void setAllTimerSeconds(qint16 value);
    // Seconds left.
    qint16 CurrentTimer() const { return m_currentTimer; }

    // Stops the countdown for good and forgets the manager (the store's release step).
    void End();

private:
    void OnTick();
    void NotifyOrderTimer();

    std::unique_ptr<platform::ITimer> m_timer;
    platform::Event<>::ScopedConnection m_tickConnection;
    CAccountsManager *m_manager = nullptr;
    qint32 m_id = 0;
    std::shared_ptr<const COSymbol> m_symbol;
    kestro::OperationTypeEnum m_buySell = kestro::OperationTypeEnum(0);
    double m_lots = 0;
    qint32 m_openTicket = 0;
    qint32 m_accountId = 0;
    double m_oldPrice = 0;
    double m_newPrice = 0;
    qint16 m_allTimerSeconds = 0;
    qint16 m_currentTimer = 0;
};

class CMOrders
{
public:
    // Each requote gets its own timer from createTimer.
    explicit CMOrders(std::function<std::unique_ptr<platform::ITimer>()> createTimer);
    // Ends every requote still stored.
    ~CMOrders();
    CMOrders(const CMOrders &) = delete;
    CMOrders &operator=(const CMOrders &) = delete;

    // Creates a requote, sets its members in this order, stores it under the decimal text of
    // ID and starts it (its first report is made before Add returns). An ID already stored is
    // refused with a Fault before anything is created.
    std::shared_ptr<CMOrder> Add(qint16 AllTimerSeconds, CAccountsManager *AccountsManagerRef, double NewPrice,
                                 double OldPrice, qint32 AccountID, qint32 OpenTicket, double Lots,
                                 kestro::OperationTypeEnum BuySell, std::shared_ptr<const COSymbol> Symbol, qint32 ID);
    // By key text or by position from 1; nothing when missing.
    std::shared_ptr<CMOrder> Item(const QString &key) const;
    std::shared_ptr<CMOrder> Item(int position) const;
    qint32 Count() const { return m_items.Count(); }
    // Ends and drops the requote; a missing key or position is ignored.
    void Remove(const QString &key);
    void Remove(int position);
    // The requotes as they stand now, in the order they were stored.
    QList<std::shared_ptr<CMOrder>> NewEnum() const;

    static QString keyOf(qint32 id) { return QString::number(id); }

private:
    std::function<std::unique_ptr<platform::ITimer>()> m_createTimer;
    kestro::KeyedCollection<CMOrder> m_items;
};

} // namespace orbiton
