/*
 * Reads loosely typed values as numbers in two ways: the leading number of their text, or a strict
 * conversion of the whole text, each rounded to an integer where needed. Also checks whether a
 * symbol is trading now, and gathers the ten figures of an account.
 */
#include "trading/model/engine_values.h"

#include "platform/numbers.h"
#include "platform/variants.h"
#include "trading/model/account.h"
#include "trading/model/open_position.h"
#include "trading/model/summaries.h"
#include "trading/model/symbol.h"
#include "trading/model/symbol_trading_times.h"
#include "trading/model/model_numbers.h"

namespace kestro {

qint32 leadingInt32(const QVariant &value)
{
    // Reads the value's leading number, then rounds it to 32 bits.
    return platform::roundToInt32(platform::leadingNumberOf(value));
}

qint16 leadingInt16(const QVariant &value)
{
    return platform::roundToInt16(platform::leadingNumberOf(value));
}

double strictDouble(const QVariant &value)
{
    // The whole text must convert, unlike the leading-number readings above.
    return platform::toDouble(platform::variantText(value));
}

qint32 strictInt32(const QVariant &value)
{
    return platform::roundToInt32(strictDouble(value));
}

bool symbolTradesNow(const CSymbol &symbol)
{
    // A symbol without trading times raises the missing-object fault.
    if (!symbol.SymbolTradingTimes)
        objectNotSet();
    return symbol.SymbolTradingTimes->TradeIsOpen();
}

AccountFigures accountFigures(const CAccount &account)
{
    // Summaries and open positions are dereferenced without a check, so both must be set.
    const CSummaries &s = *account.SummeryInfo();
    AccountFigures f;
    f.clientId = account.ClientID();
    f.accountId = account.AccountID();
    f.balance = s.Balance();
    f.floating = s.FloatingProfitLoss();
    f.credit = s.Credit();
    f.equity = s.Equity();
    f.marginRequirement = s.MarginRequirement();
    f.marginLevel = s.marginLevel();
    f.effectiveMargin = s.EffectiveMargin();
    f.openPositions = account.OpenPositions()->Count();
    return f;
}

} // namespace kestro
