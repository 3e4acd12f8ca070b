/*
 * Creates price alerts and stores them under their id. Each alert is bound to a symbol object, and
 * the alert keeps that symbol's id so it can be bound again to a reloaded symbol.
 */
#include "trading/model/alerts.h"

#include "platform/fault.h"
#include "trading/model/model_numbers.h"
#include "trading/model/symbol.h"

namespace kestro {

void CAlert::setSymbol(std::shared_ptr<CSymbol> v)
{
    m_symbol = std::move(v);
    if (!m_symbol)
        objectNotSet();
    m_symbolId = m_symbol->ID();
}

CAlerts::~CAlerts()
{
    // Qualified, so this class's own release runs from the destructor.
    CAlerts::Deallocate();
}

std::shared_ptr<CAlert> CAlerts::Add(qint32 ClientID, qint32 ID, const std::shared_ptr<CSymbol> &Symbol,
                                     AlertConditionsEnum AlertCondition, double AlertValue)
{
    const QString key = idKey(ID);
    if (!Symbol || m_items.Contains(key))
        return {};
    auto alert = std::make_shared<CAlert>();
    alert->setClientID(ClientID);
    alert->setAlertValue(AlertValue);
    alert->setAlertCondition(AlertCondition);
    // The symbol was checked at the top, so setSymbol never gets a missing symbol here.
    alert->setSymbol(Symbol);
    alert->setID(ID);
    m_items.Add(alert, key);
    return alert;
}

} // namespace kestro
