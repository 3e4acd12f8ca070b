#pragma once
// Price alerts of one client node: fire when the client's bid or ask crosses a value.

#include "trading/model/keyed_set.h"

#include <QDateTime>

namespace kestro {

class CSymbol;

// Which of the client's prices is compared with the alert value, and how (strictly).
enum AlertConditionsEnum : qint32 {
    BID_GREATER = 1,
    BID_LESS = 2,
    ASK_GREATER = 3,
    ASK_LESS = 4,
};

class CAlert : public ISafeObject
{
public:
    qint32 ID() const { return m_id; }
    void setID(qint32 v) { m_id = v; }
    qint32 ClientID() const { return m_clientId; }
    void setClientID(qint32 v) { m_clientId = v; }
    // Copied from the symbol whenever Symbol is set; it outlives the symbol reference so the
    // alert can be bound again to a reloaded symbol of the same id.
    qint32 SymbolID() const { return m_symbolId; }
    const std::shared_ptr<CSymbol> &Symbol() const { return m_symbol; }
    // Setting no symbol stores it and then raises a fault; SymbolID keeps its value.
    void setSymbol(std::shared_ptr<CSymbol> v);
    AlertConditionsEnum AlertCondition() const { return m_alertCondition; }
    void setAlertCondition(AlertConditionsEnum v) { m_alertCondition = v; }
    double AlertValue() const { return m_alertValue; }
    void setAlertValue(double v) { m_alertValue = v; }
    QDateTime hitTime() const { return m_hitTime; }
    void setHitTime(const QDateTime &v) { m_hitTime = v; }
    double hitPrice() const { return m_hitPrice; }
    void setHitPrice(double v) { m_hitPrice = v; }

    void Deallocate() override { m_symbol.reset(); }

private:
    qint32 m_id = 0;
    qint32 m_clientId = 0;
    qint32 m_symbolId = 0;
    std::shared_ptr<CSymbol> m_symbol;
    AlertConditionsEnum m_alertCondition = AlertConditionsEnum(0);
    double m_alertValue = 0;
    QDateTime m_hitTime;
    double m_hitPrice = 0;
};

class CAlerts : public KeyedSet<CAlert>, public ISafeObject
{
public:
    ~CAlerts() override;

    // No alert, and nothing changes, when the id is already listed or there is no symbol.
    std::shared_ptr<CAlert> Add(qint32 ClientID, qint32 ID, const std::shared_ptr<CSymbol> &Symbol,
                                AlertConditionsEnum AlertCondition, double AlertValue);
    void Clear() { m_items.Clear(); }

    void Deallocate() override { releaseAll(m_items); }
};

} // namespace kestro
