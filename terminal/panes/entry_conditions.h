#pragma once
// The price conditions of the entry-order pane: on which side of which price the at-price, the
// stop-loss and the take-profit of an entry order must lie, from the symbol's Bid and Ask and
// the largest limit and stop distances of the listed accounts. Prices are shown as general
// decimal text, and a condition price is the number read back from its text, so the labels
// and the checks that read them agree to the digit.

#include <QString>

#include <optional>

namespace marvane {

// The six condition labels; an empty text leaves its label as it is.
struct EntryConditionLabels
{
    QString condition;      // "<" or ">": the at-price against the condition price
    QString priceCondition; // the condition price
    QString slCondition;
    QString slChanged; // the S/L hint
    QString tpCondition;
    QString tpChanged; // the T/P hint
};

struct EntryPrices
{
    double bid = 0;
    double ask = 0;
    double limitDistance = 0;
    double stopDistance = 0;
};

// A price as the labels show it (platform::numberText).
QString conditionPriceText(double price);

// New entry orders: orderType 0 Buy Limit, 1 Sell Limit, 2 Buy Stop, 3 Sell Stop; none for any
// other type. The hints lie around the at-price when atPrice is not empty (its leading
// number), else around the condition price.
std::optional<EntryConditionLabels> entryConditions(int orderType, const EntryPrices &prices,
                                                    const QString &atPrice);

// The S/L and T/P hints of a position's stop-loss/take-profit order ("Buy" or "Sell" position),
// from the current Bid (buy) or Ask (sell); none for any other side. Only the four S/L and T/P
// texts are set.
std::optional<EntryConditionLabels> positionConditions(const QString &positionSide, const EntryPrices &prices);

} // namespace marvane
