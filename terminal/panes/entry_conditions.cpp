/*
 * Builds the entry-order pane's condition labels from the symbol's Bid and Ask and the limit and
 * stop distances. entryConditions picks a start price, a signed distance, a side and a comparison
 * per order type; it takes the threshold from the price's own text read back, then lays the S/L
 * and T/P hints one distance either side of a base. positionConditions sets only the S/L and T/P
 * hints of an open position, around the read-back Bid or Ask.
 */
#include "terminal/panes/entry_conditions.h"

#include "platform/numbers.h"

#include <cmath>

namespace marvane {

namespace {

const QString Less = QStringLiteral("<");
const QString Greater = QStringLiteral(">");

// The number a label's price text holds.
double readBack(double price) { return platform::leadingNumber(conditionPriceText(price)); }

} // namespace

QString conditionPriceText(double price) { return platform::numberText(price); }

std::optional<EntryConditionLabels> entryConditions(int orderType, const EntryPrices &prices,
                                                    const QString &atPrice)
{
    // Per type: the market price it starts from, its distance, and whether it is a buy. A buy
    // keeps its S/L below and its T/P above the base; a sell the reverse.
    double price = 0;
    double distance = 0;
    bool buy = false;
    QString condition;
    switch (orderType) {
    case 0: price = prices.ask, distance = -prices.limitDistance, buy = true, condition = Less; break;
    case 1: price = prices.bid, distance = prices.limitDistance, buy = false, condition = Greater; break;
    case 2: price = prices.ask, distance = prices.stopDistance, buy = true, condition = Greater; break;
    case 3: price = prices.bid, distance = -prices.stopDistance, buy = false, condition = Less; break;
    default: return std::nullopt;
    }
    // Reading the threshold back from its text makes the shown condition price and the number the
    // hints start from the same. Example: Buy Limit, ask 1.2000, limitDistance 0.0010 gives
    // threshold 1.1990 with "<"; with an empty atPrice, S/L is "<" 1.1980 and T/P ">" 1.2000.
    const double threshold = readBack(price + distance);
    const double base = atPrice.isEmpty() ? threshold : platform::leadingNumber(atPrice);
    // Limit types carry the distance negated for buys and stop types for sells, so the hints use
    // its size.
    const double gap = std::abs(distance);
    EntryConditionLabels labels;
    labels.condition = condition;
    labels.priceCondition = conditionPriceText(threshold);
    labels.slCondition = buy ? Less : Greater;
    labels.slChanged = conditionPriceText(buy ? base - gap : base + gap);
    labels.tpCondition = buy ? Greater : Less;
    labels.tpChanged = conditionPriceText(buy ? base + gap : base - gap);
    return labels;
}

// condition and priceCondition stay empty here, which leaves those two labels as they are.
std::optional<EntryConditionLabels> positionConditions(const QString &positionSide, const EntryPrices &prices)
{
    const double bid = readBack(prices.bid);
    const double ask = readBack(prices.ask);
    EntryConditionLabels labels;
    if (positionSide == QLatin1String("Buy")) {
        // A buy position is closed at the Bid, so its hints start there; a sell position's start
        // at the Ask.
        labels.slChanged = conditionPriceText(bid - prices.stopDistance);
        labels.slCondition = Less;
        labels.tpChanged = conditionPriceText(bid + prices.limitDistance);
        labels.tpCondition = Greater;
    } else if (positionSide == QLatin1String("Sell")) {
        labels.slChanged = conditionPriceText(ask + prices.stopDistance);
        labels.slCondition = Greater;
        labels.tpChanged = conditionPriceText(ask - prices.limitDistance);
        labels.tpCondition = Less;
    } else {
        return std::nullopt;
    }
    return labels;
}

} // namespace marvane
