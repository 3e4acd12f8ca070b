// CSymbol: spreads, client prices and deal profit.

#include "trading/model/symbol.h"

#include "platform/fault.h"
#include "platform/variants.h"
#include "trading/model/price_format.h"

#include <cmath>
#include <limits>

namespace kestro {

namespace {

// A quote as the side's quotation case uses it: the price, or its inverse (0 stays 0).
double quoted(double price, qint16 priceCase)
{
    // Case 1 keeps the price; every other case value inverts it, so 1.25 quoted in case 2 becomes
    // 0.8.
    if (priceCase == 1)
        return price;
    // A zero price maps to 0 instead of dividing by zero.
    return price == 0 ? 0.0 : 1.0 / price;
}

// A number as its 15-digit text reads back; whole numbers (the usual spreads) are kept as is.
double asNumberTextReadsBack(double value)
{
    // Whole values below 1e15 already read back exactly from 15-digit text, so they skip the
    // conversion; a fractional value such as 2.5 goes through numberTextValue.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return value;
    return numberTextValue(value);
}

} // namespace

QVariant CSymbol::SpreadFormula(const QVariant &vSpread) const
{
    // A Null spread passes through unchanged, so callers can still tell that no spread is set; any
    // other value becomes its number plus the spread offset.
    if (platform::isNull(vSpread))
        return vSpread;
    return QVariant(platform::variantNumber(vSpread) + m_spreadOffset);
}

void CSymbol::setSpread(const QVariant &value)
{
    // Empty text and any non-numeric value both store Null, which the price computations treat as
    // no spread, so they fall back to the source-plus pips.
    if (platform::isEmptyText(value) || !platform::isNumericValue(value))
        m_spread = QVariant::fromValue(nullptr);
    else
        m_spread = value;
    // The counter moves on every call, even when the stored value does not change.
    ++m_pricingChanges;
}

double CSymbol::spreadPips(double vSpread) const
{
    // The offset is added before the read-back, so a spread of 2 with an offset of 1 gives exactly
    // 3 pips.
    return asNumberTextReadsBack(vSpread + m_spreadOffset);
}

double CSymbol::offsetPrice(qint16 PriceOffset) const
{
    // The sum is taken in int so that two 16-bit offsets cannot wrap: 30000 plus 10000 gives
    // 40000, which the check below refuses with an Overflow fault.
    const int pips = int(m_priceOffset) + int(PriceOffset);
    if (pips < std::numeric_limits<qint16>::min() || pips > std::numeric_limits<qint16>::max())
        throw platform::Fault(platform::FaultKind::Overflow,
                              QStringLiteral("Price offset %1 is out of the 16-bit range").arg(pips));
    return Pips(pips);
}

namespace {

// A spread variant, converted only when its number is asked for.
struct VariantSpread
{
    // Holds a reference to the caller's variant, so the reader lives only for the one call that
    // builds it.
    const QVariant &value;
    bool isNull() const { return platform::isNull(value); }
    double number() const { return platform::variantNumber(value); }
};

// A spread number read in advance; none is Null.
struct NumberSpread
{
    // An empty optional plays the part of a Null spread.
    std::optional<double> value;
    bool isNull() const { return !value; }
    double number() const { return *value; }
};

} // namespace

template <typename SpreadReader>
double CSymbol::bidWithSpread(const SpreadReader &vSpread, qint16 vSourcePlus, qint16 PriceOffset) const
{
    // Symbol id 1 is always priced at exactly 1, before any offset is checked.
    if (m_id == 1)
        return 1.0;
    const double pip = Pips(1);
    // Computed ahead of the branches, so an out-of-range offset faults on every path, the from-bid
    // one included.
    const double offset = offsetPrice(PriceOffset);
    // Bid-based spreads leave the bid at the quote plus the offset, with no spread, no source-plus
    // and no storedPrice rounding.
    if (m_spreadType == FromBidSpread)
        return Bid() + offset;
    if (vSpread.isNull())
        return storedPrice(Bid() - std::nearbyint(vSourcePlus / 2.0 + 0.1) * pip + offset);
    const double spread = spreadPips(vSpread.number());
    // With a spread, the bid starts from the last price and drops by the larger half: a spread of
    // 3 gives 3 - floor(1.5) = 2 pips below, while the ask adds floor(1.5) = 1 pip, so the two
    // sides stay 3 pips apart.
    return storedPrice(LastPrice() - (spread - std::floor(spread / 2)) * pip + offset);
}

template <typename SpreadReader>
double CSymbol::askWithSpread(const SpreadReader &vSpread, qint16 vSourcePlus, qint16 PriceOffset) const
{
    if (m_id == 1)
        return 1.0;
    const double pip = Pips(1);
    const double offset = offsetPrice(PriceOffset);
    const bool noSpread = vSpread.isNull();
    if (m_spreadType == FromBidSpread) {
        if (noSpread)
            return storedPrice(Ask() + vSourcePlus * pip + offset);
        // With a spread, the ask is built on the bid plus the whole spread; both sides add the
        // same offset.
        return storedPrice(Bid() + spreadPips(vSpread.number()) * pip + offset);
    }
    if (noSpread)
        return storedPrice(Ask() + std::floor(vSourcePlus / 2.0) * pip + offset);
    // The ask rises by the smaller half of the spread above the last price, the counterpart of the
    // bid's larger half below it.
    return storedPrice(LastPrice() + std::floor(spreadPips(vSpread.number()) / 2) * pip + offset);
}

double CSymbol::BidWithSpread2(const QVariant &vSpread, qint16 vSourcePlus, qint16 PriceOffset) const
{
    // The variant is converted only when the computation needs its number.
    return bidWithSpread(VariantSpread{vSpread}, vSourcePlus, PriceOffset);
}

double CSymbol::AskWithSpread2(const QVariant &vSpread, qint16 vSourcePlus, qint16 PriceOffset) const
{
    return askWithSpread(VariantSpread{vSpread}, vSourcePlus, PriceOffset);
}

double CSymbol::PriceWithSpread2(const QVariant &vSpread, qint16 vSourcePlus, qint16 PriceOffset,
                                 int OpType) const
{
    // OpType 1 opens at the ask; any other value opens at the bid.
    return OpType == 1 ? AskWithSpread2(vSpread, vSourcePlus, PriceOffset)
                       : BidWithSpread2(vSpread, vSourcePlus, PriceOffset);
}

double CSymbol::ClosePriceWithSpread2(const QVariant &vSpread, qint16 vSourcePlus,
                                      qint16 PriceOffset, int vBuySell) const
{
    // A position with vBuySell 1 closes at the bid; any other value closes at the ask.
    return vBuySell == 1 ? BidWithSpread2(vSpread, vSourcePlus, PriceOffset)
                         : AskWithSpread2(vSpread, vSourcePlus, PriceOffset);
}

double CSymbol::BidWithSpreadPips(std::optional<double> vSpread, qint16 vSourcePlus, qint16 PriceOffset) const
{
    // The optional's number also goes through spreadPips, so the spread offset is added here as
    // well.
    return bidWithSpread(NumberSpread{vSpread}, vSourcePlus, PriceOffset);
}

double CSymbol::AskWithSpreadPips(std::optional<double> vSpread, qint16 vSourcePlus, qint16 PriceOffset) const
{
    return askWithSpread(NumberSpread{vSpread}, vSourcePlus, PriceOffset);
}

double CSymbol::PriceWithSpreadPips(std::optional<double> vSpread, qint16 vSourcePlus, qint16 PriceOffset,
                                    int OpType) const
{
    return OpType == 1 ? AskWithSpreadPips(vSpread, vSourcePlus, PriceOffset)
                       : BidWithSpreadPips(vSpread, vSourcePlus, PriceOffset);
}

double CSymbol::ClosePriceWithSpreadPips(std::optional<double> vSpread, qint16 vSourcePlus,
                                         qint16 PriceOffset, int vBuySell) const
{
    return vBuySell == 1 ? BidWithSpreadPips(vSpread, vSourcePlus, PriceOffset)
                         : AskWithSpreadPips(vSpread, vSourcePlus, PriceOffset);
}

// The symbol-level prices pass Spread(), which already holds SpreadOffset; the computation adds
// it again, so a symbol-level spread counts its offset twice.
double CSymbol::BidWithSpread() const
{
    return BidWithSpread2(Spread(), m_sourcePlus, m_clientPriceOffset);
}

double CSymbol::AskWithSpread() const
{
    return AskWithSpread2(Spread(), m_sourcePlus, m_clientPriceOffset);
}

double CSymbol::PriceWithSpread(int OpType) const
{
    return PriceWithSpread2(Spread(), m_sourcePlus, m_clientPriceOffset, OpType);
}

double CSymbol::ClosePriceWithSpread(int vBuySell) const
{
    // Goes through the symbol-level bid and ask, so the same Spread(), source-plus and client
    // price offset apply as in PriceWithSpread.
    return vBuySell == 1 ? BidWithSpread() : AskWithSpread();
}

double CSymbol::DealProfit(double Price, double close_price, double lots, int BuySell,
                           double Interest, double RemainOpenComm, CommCalcTypeEnum CommCalcType,
                           double RefPrice, bool ComputeCommInt) const
{
    double refPrice = RefPrice;
    // -1 asks for the reference symbol's current close price on the same side; any other value, 0
    // included, is used as given.
    if (RefPrice == -1) {
        const auto ref = RefSymbol();
        if (!ref)
            throw platform::Fault(platform::FaultKind::Object,
                                  QStringLiteral("Symbol %1 has no reference symbol").arg(m_id));
        // This price is shaped by the reference symbol's own spread and offsets.
        refPrice = ref->ClosePriceWithSpread(BuySell);
    }
    double commission = 0, interest = 0;
    // Commission and interest count only when commission is charged on close and the caller asks
    // for them; otherwise the result is the raw price difference alone.
    if (CommCalcType == ON_CLOSE_TYPE && ComputeCommInt) {
        // The remaining open commission is subtracted whatever its sign.
        commission = std::fabs(RemainOpenComm);
        interest = Interest;
    }
    // Each price is quoted per its case before the difference is scaled. For example, close
    // 1.1050, open 1.1000, reference 1 (all in case 1), 2 lots, BuySell 1 and factor 100000 give
    // 0.005 × 1 × 2 × 100000 = 1000; BuySell -1 flips the sign.
    const double raw = (quoted(close_price, m_priceCase) - quoted(Price, m_priceCase))
                       * quoted(refPrice, m_refPriceCase) * lots * BuySell * m_factor;
    return raw - commission + interest;
}

} // namespace kestro
