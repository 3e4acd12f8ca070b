/*
 * Splits an amount among accounts. EqualParts gives each account the same rounded share.
 * MarginRatio and EquityRatio weight each account by its free margin or equity over their sum.
 * distributionExclusion and ratioTotalPositive let callers drop an account, or refuse a split
 * whose total is zero or less.
 */
#include "terminal/shell/amount_distribution.h"

#include "platform/numbers.h"
#include "terminal/shell/whole_numbers.h"

#include <algorithm>

namespace marvane {

Exclusion distributionExclusion(const AccountFigures &figures, int type)
{
    // Negative equity excludes an account under every type; negative free margin excludes it only
    // under MarginRatio.
    if (figures.equity < 0 || (type == MarginRatio && figures.freeMargin < 0))
        return Exclusion::NoBalance;
    return Exclusion::None;
}

namespace {

double ratioFigure(const AccountFigures &figures, int type)
{
    return type == MarginRatio ? figures.freeMargin : figures.equity;
}

double ratioTotal(int type, const std::vector<AccountFigures> &takingPart)
{
    double total = 0;
    for (const AccountFigures &figures : takingPart)
        total += ratioFigure(figures, type);
    return total;
}

} // namespace

bool ratioTotalPositive(int type, const std::vector<AccountFigures> &takingPart)
{
    // Only the two ratio types divide by a total; the others never fail on it.
    return (type != MarginRatio && type != EquityRatio) || ratioTotal(type, takingPart) > 0;
}

std::optional<std::vector<double>> distributionShares(double amount, int type,
                                                      const std::vector<AccountFigures> &takingPart, int decimals)
{
    decimals = std::max(decimals, 0);
    std::vector<double> shares;
    shares.reserve(takingPart.size());
    switch (type) {
    case EqualParts: {
        if (takingPart.empty())
            return shares;
        // Example: 1.0 over 3 accounts at 2 decimals gives 0.3333, rounded to 0.33 each, so the
        // shares sum to 0.99, not the amount.
        const double share = amount / double(takingPart.size());
        shares.assign(takingPart.size(), platform::roundHalfEven(share, decimals));
        return shares;
    }
    case MarginRatio:
    case EquityRatio: {
        if (!ratioTotalPositive(type, takingPart))
            return std::nullopt;
        const double total = ratioTotal(type, takingPart);
        for (const AccountFigures &figures : takingPart)
            shares.push_back(platform::roundHalfEven(amount * ratioFigure(figures, type) / total, decimals));
        return shares;
    }
    default:
        // Any other type gives no shares.
        return std::nullopt;
    }
}

int lotDecimalsOf(const QString &lotDecimals)
{
    // A negative count reads as 0.
    return std::max(0, leadingInt32(lotDecimals));
}

} // namespace marvane
