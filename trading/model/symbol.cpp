/*
 * Covers the symbol's price arithmetic, price text and quote times. Every price setter rounds
 * through storedPrice to the precision of the pip location. Every setter of something the client
 * prices read adds one to m_pricingChanges, so a figure cached against that count can tell it has
 * gone stale. The symbol with ID 1 reads 1.0 for bid, ask and last price. Times come from the
 * injected clock: LastQuteDateTime gives a time-only quote its nearest date, and
 * ValidateStopTradeIfNoPrices measures a quote's age against now.
 */
#include "trading/model/symbol.h"

#include "trading/model/model_clock.h"
#include "platform/fault.h"
#include "platform/date_reading.h"
#include "platform/dates.h"
#include "platform/numbers.h"
#include "trading/model/price_format.h"
#include "trading/model/symbol_trading_times.h"
#include "platform/variants.h"
#include "trading/infrastructure/string_values.h"

#include <cmath>
#include <limits>

namespace kestro {

namespace {

const QString kDateTimeShape = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// Text goes through the text parser; any other variant is read as a number and rounded to 16 bits.
qint16 toInt16(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return platform::toInt16(value.toString());
    return platform::roundToInt16(platform::variantNumber(value));
}

qint32 toInt32(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString)
        return platform::toInt32(value.toString());
    return platform::roundToInt32(platform::variantNumber(value));
}

} // namespace

// The last quote time starts as midnight, and the spread starts as Null, so Spread() stays Null
// until setSpread is called.
CSymbol::CSymbol(std::shared_ptr<const platform::Clock> clock)
    : m_clock(clockOrSystem(std::move(clock)))
    , m_lastQuteTime(QStringLiteral("01/01/1900 00:00:00"))
    , m_spread(QVariant::fromValue(nullptr))
{
    // The trading times share the symbol's clock, so both read the same now.
    SymbolTradingTimes = std::make_shared<CSymbolTradingTimes>(m_clock);
    // These go through the setters, so the starting quotes are rounded at pip location 0 and the
    // change count starts at 2.
    setBid(1.0);
    setAsk(1.0);
}

CSymbol::~CSymbol()
{
    Deallocate();
}

void CSymbol::Deallocate()
{
    // The flag is set before anything is released, so isReleased is already true while the
    // references are dropped.
    m_released = true;
    SafeRelease(SymbolTradingTimes);
    // The reference symbol belongs to the collection and the slots to the client API: they are
    // dropped, not deallocated.
    m_oRefSymbol.reset();
    m_oRef1.reset();
    m_oRef2.reset();
    m_oRef3.reset();
    m_oRef4.reset();
}

// --- pips and price text ---

double CSymbol::PipsFormula(double vPips, qint16 vPipLoc) const
{
    // Uses the pip location passed in, not the symbol's own.
    return pipsToPrice(vPips, vPipLoc);
}

QString CSymbol::FormatPrice(const QVariant &Price) const
{
    return FormatPriceFormula(Price, m_pipLocation);
}

QString CSymbol::FormatPrice(double Price) const
{
    if (!std::isfinite(Price))
        return {};
    return priceText(Price, m_pipLocation);
}

QString CSymbol::FormatPriceFormula(const QVariant &Price, qint16 vPipLoc) const
{
    // Null, empty and non-numeric values are turned away before variantNumber reads them, and each
    // gives empty text.
    if (platform::isNull(Price) || platform::isEmptyText(Price) || !platform::isNumericValue(Price))
        return {};
    const double value = platform::variantNumber(Price);
    if (!std::isfinite(value))
        return {};
    return priceText(value, vPipLoc);
}

QString CSymbol::AvgFormatPrice(const QVariant &Price) const
{
    if (platform::isNull(Price) || platform::isEmptyText(Price))
        return {};
    // The sign of the pip location is dropped. A location of -4 allows 4 to 8 decimals.
    const int digits = std::abs(int(m_pipLocation));
    return MyFormatNumber(Price, qint16(digits), qint16(digits + 4));
}

QString CSymbol::MyFormatNumber(const QVariant &vNumber, qint16 minDig, qint16 MaxDig) const
{
    return shortestDecimalsText(platform::variantNumber(vNumber), minDig, MaxDig);
}

double CSymbol::DisplayPrice(double Price) const
{
    return storedPrice(Price);
}

// --- quotes ---

double CSymbol::Price(int OpType) const
{
    // Type 1 opens at the ask and any other type at the bid; ClosePrice mirrors this.
    return OpType == 1 ? Ask() : Bid();
}

void CSymbol::setName(const QVariant &value)
{
    m_name = platform::strictVariantText(value);
}

void CSymbol::setDescription(const QVariant &value)
{
    m_description = platform::strictVariantText(value);
}

void CSymbol::setPipLocation(const QVariant &value)
{
    m_pipLocation = toInt16(value);
    // Prices already stored keep their old rounding; only later writes use the new precision.
    m_pipPrecision = PipPrecision(m_pipLocation);
    ++m_pricingChanges;
}

void CSymbol::setRefID(const QVariant &value)
{
    m_refId = toInt32(value);
}

void CSymbol::setAsk(double value)
{
    m_ask = m_id == 1 ? 1.0 : storedPrice(value);
    ++m_pricingChanges;
}

void CSymbol::setBid(double value)
{
    m_bid = m_id == 1 ? 1.0 : storedPrice(value);
    ++m_pricingChanges;
}

double CSymbol::LastPrice() const
{
    if (m_id == 1)
        return 1.0;
    // The midpoint is rounded again because halving can add a digit past the display precision.
    return storedPrice((Ask() + Bid()) / 2);
}

void CSymbol::setHigh(double value)
{
    m_high = storedPrice(value);
}

void CSymbol::setLast(double value)
{
    m_last = storedPrice(value);
}

void CSymbol::setLow(double value)
{
    m_low = storedPrice(value);
}

void CSymbol::setDayOpenPrice(double value)
{
    m_dayOpenPrice = storedPrice(value);
}

void CSymbol::setDayClosePrice(double value)
{
    m_dayClosePrice = storedPrice(value);
}

QString CSymbol::LastQuteDateTime() const
{
    const QDateTime now = m_clock->now();
    // A date with the quote's time, read by the trading library's own date reader.
    const auto onDate = [this](const QDate &date) {
        QString text = date.toString(QStringLiteral("dd/MM/yyyy ")) + m_lastQuteTime;
        return CStringValues().ToDateTime(text, QStringLiteral("/"), QStringLiteral(":"), DDspMMspYYYY_HHspNNspSS);
    };
    // With now at 23:30 on the 5th and a quote time of 00:10, today's candidate lies 23 h 20 m
    // earlier, which is beyond ten hours. The next day's date is used instead, giving 00:10 on the
    // 6th.
    QDateTime candidate = onDate(now.date());
    constexpr qint64 tenHours = 10 * 3600;
    const qint64 apart = now.secsTo(candidate);
    if (apart > tenHours)
        candidate = onDate(now.date().addDays(-1));
    else if (apart < -tenHours)
        candidate = onDate(now.date().addDays(1));
    return candidate.toString(kDateTimeShape);
}

void CSymbol::setTickPips(const QVariant &value)
{
    m_tickPips = platform::variantNumber(value);
}

double CSymbol::BidAskSpread() const
{
    // The absolute value keeps the spread positive even when the quotes cross.
    return std::fabs(Ask() - Bid());
}

double CSymbol::ClosePrice(int vBuySell) const
{
    return vBuySell == 1 ? Bid() : Ask();
}

bool CSymbol::ValidateStopTradeIfNoPrices(const QString &ClientLastQTime) const
{
    if (!m_stopTradeIfNoPrices)
        return true;
    const auto quoteTime = platform::readDateText(ClientLastQTime);
    // A quote time that cannot be read stops trading.
    if (!quoteTime)
        return false;
    const QDateTime now = m_clock->now();
    // The present as its text reads back: whole seconds.
    const QDateTime nowToSeconds =
        platform::wallClock(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    // The gap is taken as an absolute value, so a quote stamped ahead of the local clock is
    // measured the same way. With a limit of 60, gaps of 59 and 60 seconds pass and 61 fails.
    return std::llabs(quoteTime->secsTo(nowToSeconds)) <= m_stopTradeAfterSeconds;
}

double CSymbol::NetChange() const
{
    return Bid() - m_dayClosePrice;
}

double CSymbol::NetChangeWithSpread() const
{
    return BidWithSpread() - m_dayClosePrice;
}

double CSymbol::PercentChange() const
{
    // Returns a ratio, not a percentage. A bid of 1.1 against a close of 1.0 gives about 0.1, and
    // a zero close gives 0 instead of dividing.
    return m_dayClosePrice == 0 ? 0.0 : NetChange() / m_dayClosePrice;
}

double CSymbol::PercentChangeWithSpread() const
{
    return m_dayClosePrice == 0 ? 0.0 : NetChangeWithSpread() / m_dayClosePrice;
}

} // namespace kestro
