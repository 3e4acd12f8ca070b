#include "trading/model/symbol_trading_times.h"

#include "platform/clock.h"

namespace kestro {

CSymbolTradingTimes::CSymbolTradingTimes(std::shared_ptr<const platform::Clock> clock)
    : m_clock(std::move(clock))
{
}
CSymbolTradingTimes::~CSymbolTradingTimes() = default;
void CSymbolTradingTimes::setCloseTime(const QString &v) { m_closeTime = v; }
void CSymbolTradingTimes::setOpenTime(const QString &v) { m_openTime = v; }
bool CSymbolTradingTimes::IsInPeriod(const QVariant &, const QVariant &, const QVariant &) const { return false; }
bool CSymbolTradingTimes::TradeIsOpen() const { return true; }
QVariant CSymbolTradingTimes::timeOfDayOrNull(const QVariant &) { return QVariant::fromValue(nullptr); }

} // namespace kestro
