/*
 * Provides the checks and texts used when a price is refused. isNonFiniteText spots NaN, infinity
 * and overflowing number texts. priceFault tests a parsed price for finiteness and for a one-lot
 * profit that keepsCents accepts.
 */
#include "client_api/facade/price_refusal.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "trading/infrastructure/trading_enums.h"
#include "trading/model/model_numbers.h"
#include "trading/model/symbol.h"

#include <cmath>

namespace orbiton {

bool isNonFiniteText(QStringView text)
{
    QStringView word = text.trimmed();
    // One leading sign is stripped, so "-inf" and "+NaN" match the word list, which is compared
    // without regard to case.
    if (word.startsWith(u'+') || word.startsWith(u'-'))
        word = word.sliced(1);
    for (const char *name : {"nan", "inf", "infinity"}) {
        if (word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    // A number text beyond the range is the one whose strict reading overflows.
    try {
        platform::toDouble(text);
    } catch (const platform::Fault &fault) {
        return fault.kind() == platform::FaultKind::Overflow;
    }
    return false;
}

std::optional<QString> priceFault(const kestro::CSymbol &symbol, double price)
{
    if (!std::isfinite(price))
        return notFiniteReason();
    // Profit of one bought lot opened at 0 and closed at this price, with no interest or
    // commission and a reference price of 1, so the check tests the size of figure the price would
    // produce.
    const double oneLot = symbol.DealProfit(0, price, 1, kestro::BuyType, 0, 0, kestro::ON_OPEN_TYPE, 1, false);
    if (!kestro::keepsCents(oneLot))
        return figuresReason();
    return std::nullopt;
}

QString priceRefusalText(const QString &symbol, const QString &value, const QString &reason)
{
    return QStringLiteral("Price refused: %1 %2 (%3)").arg(symbol, value, reason);
}

QString notFiniteReason()
{
    return QStringLiteral("not a finite number");
}

QString figuresReason()
{
    return kestro::beyondBoundReason();
}

} // namespace orbiton
