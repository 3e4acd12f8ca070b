#include "trading/model/symbol.h"

#include "platform/clock.h"
#include "trading/model/symbol_trading_times.h"

namespace kestro {

CSymbol::CSymbol(std::shared_ptr<const platform::Clock> clock)
    : m_clock(std::move(clock))
    , m_lastQuteTime(QStringLiteral("01/01/1900 00:00:00"))
    , m_spread(QVariant::fromValue(nullptr))
{
    SymbolTradingTimes = std::make_shared<CSymbolTradingTimes>(m_clock);
}

CSymbol::~CSymbol() { Deallocate(); }

void CSymbol::Deallocate()
{
    SafeRelease(SymbolTradingTimes);
    m_oRefSymbol.reset();
    m_oRef1.reset();
    m_oRef2.reset();
    m_oRef3.reset();
    m_oRef4.reset();
}

double CSymbol::Pips(double) const { return 0; }
double CSymbol::PipsFormula(double, qint16) const { return 0; }
QString CSymbol::FormatPrice(const QVariant &) const { return {}; }
QString CSymbol::FormatPrice(double) const { return {}; }
QString CSymbol::FormatPriceFormula(const QVariant &, qint16) const { return {}; }
QString CSymbol::AvgFormatPrice(const QVariant &) const { return {}; }
QString CSymbol::MyFormatNumber(const QVariant &, qint16, qint16) const { return {}; }
double CSymbol::DisplayPrice(double p) const { return p; }
double CSymbol::Price(int) const { return 0; }
double CSymbol::PriceWithSpread(int) const { return 0; }
double CSymbol::PriceWithSpread2(const QVariant &, qint16, qint16, int) const { return 0; }
void CSymbol::setName(const QVariant &v) { m_name = v.toString(); }
void CSymbol::setDescription(const QVariant &v) { m_description = v.toString(); }
void CSymbol::setPipLocation(const QVariant &) {}
void CSymbol::setRefID(const QVariant &) {}
void CSymbol::setAsk(double v) { m_ask = v; }
void CSymbol::setBid(double v) { m_bid = v; }
double CSymbol::LastPrice() const { return 0; }
double CSymbol::BidWithSpread2(const QVariant &, qint16, qint16) const { return 0; }
double CSymbol::BidWithSpread() const { return 0; }
double CSymbol::AskWithSpread() const { return 0; }
double CSymbol::AskWithSpread2(const QVariant &, qint16, qint16) const { return 0; }
void CSymbol::setHigh(double v) { m_high = v; }
void CSymbol::setLast(double v) { m_last = v; }
void CSymbol::setLow(double v) { m_low = v; }
QString CSymbol::LastQuteDateTime() const { return {}; }
void CSymbol::setTickPips(const QVariant &) {}
QVariant CSymbol::SpreadFormula(const QVariant &) const { return {}; }
void CSymbol::setSpread(const QVariant &v) { m_spread = v; }
double CSymbol::DealProfit(double, double, double, int, double, double, CommCalcTypeEnum, double,
                           bool) const { return 0; }
double CSymbol::ClosePriceWithSpread(int) const { return 0; }
double CSymbol::ClosePriceWithSpread2(const QVariant &, qint16, qint16, int) const { return 0; }
double CSymbol::ClosePrice(int) const { return 0; }
double CSymbol::BidAskSpread() const { return 0; }
bool CSymbol::ValidateStopTradeIfNoPrices(const QString &) const { return true; }
void CSymbol::setDayOpenPrice(double v) { m_dayOpenPrice = v; }
void CSymbol::setDayClosePrice(double v) { m_dayClosePrice = v; }
double CSymbol::NetChange() const { return 0; }
double CSymbol::NetChangeWithSpread() const { return 0; }
double CSymbol::PercentChange() const { return 0; }
double CSymbol::PercentChangeWithSpread() const { return 0; }

} // namespace kestro
