#pragma once
// The spreading of one order amount over the accounts that take part: equal parts, by free
// margin or by equity, each share rounded half to even to the terminal's lot decimals.

#include <QString>

#include <optional>
#include <vector>

namespace marvane {

// The distribution boxes' list indexes.
enum DistributionType : int { NoDistributionType = -1, EqualParts = 0, MarginRatio = 1, EquityRatio = 2 };

struct AccountFigures
{
    double equity = 0;
    double freeMargin = 0;
};

// Why an account takes no part.
enum class Exclusion { None, NoBalance };
// An account with negative equity takes no part; under the margin ratio neither does one with
// negative free margin, since its share would be negative and the others would get more than
// the whole amount.
Exclusion distributionExclusion(const AccountFigures &figures, int type);

// The shares of the accounts that take part, in their order. None when the type writes no
// amounts (no type chosen, an unknown type) or when the total of the chosen ratio is not
// positive (see ratioTotalPositive).
std::optional<std::vector<double>> distributionShares(double amount, int type,
                                                      const std::vector<AccountFigures> &takingPart, int decimals);
// Whether the figure the type divides by sums to more than 0 (always true for equal parts).
bool ratioTotalPositive(int type, const std::vector<AccountFigures> &takingPart);

// The decimals of a share: the nearest whole number (halves to even) of the text's leading
// number; a negative count is 0.
int lotDecimalsOf(const QString &lotDecimals);

// The message when a ratio cannot be computed.
inline const QString NotPositiveTotalMessage =
    QStringLiteral("Cannot distribute: the total of the chosen figure is not positive");

} // namespace marvane
