/*
 * Maps the result code of an entry-order request to cell and journal texts, and decides whether
 * the pane's fields allow Submit. Every box is read by its leading number; in S/L-T/P mode the
 * limits and amount are checked, otherwise the price is first tested against its condition by
 * order type, then the limits on the order's side.
 */
#include "terminal/shell/entry_order_rules.h"

#include "client_api/facade/api_enums.h"
#include "platform/numbers.h"

namespace marvane {

namespace {

double number(const QString &text) { return platform::leadingNumber(text); }

// A limit that an empty box does not set: the value must lie above (or below) the hint.
bool above(const QString &box, const QString &hint) { return box.isEmpty() || number(box) > number(hint); }
bool below(const QString &box, const QString &hint) { return box.isEmpty() || number(box) < number(hint); }

// A buy needs T/P above its hint and S/L below its hint; a sell the reverse. E.g. a buy with tp
// "1.2", tpHint "1.1" and an empty sl passes.
bool buyLimits(const EntryOrderFields &f) { return above(f.tp, f.tpHint) && below(f.sl, f.slHint); }
bool sellLimits(const EntryOrderFields &f) { return below(f.tp, f.tpHint) && above(f.sl, f.slHint); }

} // namespace

std::optional<EntryOrderResultText> entryOrderResultText(qint32 code)
{
    // For codes whose cell and journal texts are the same.
    auto same = [](const char *text) {
        return EntryOrderResultText{QString::fromLatin1(text), QString::fromLatin1(text)};
    };
    switch (code) {
    // Success leaves the journal text empty.
    case orbiton::SuccessResult: return EntryOrderResultText{QStringLiteral("Success Result"), QString()};
    case orbiton::NoPrivilegeResult: return same("No Privilege Result");
    case orbiton::InvalidAccountResult: return same("Invalid Account Result");
    case orbiton::CannotChangePriceResult:
        return EntryOrderResultText{QStringLiteral("Cannot Change Price "), QStringLiteral("Cannot Change Price Result")};
    case orbiton::InvalidSymbolIDResult: return same("Invalid SymbolID");
    case orbiton::TimerExpiredResult: return same("Timer Expired");
    case orbiton::InvalidTicketResult: return same("Invalid Ticket");
    case orbiton::InvalidAmountResult: return same("Invalid Lots");
    case orbiton::InvalidPriceResult:
    case 21: // a code of the server's that the enumeration does not name
        return same("Invalid Price");
    case orbiton::InvalidIDResult: return same("Invalid Order ID");
    default: return std::nullopt;
    }
}

bool entryOrderConsistent(const EntryOrderFields &f)
{
    if (f.mode == sltpEntryMode()) {
        // The amount may not exceed the edited amount: 2 against 1.5 fails.
        const bool amountFits = number(f.amount) <= number(f.editedAmount);
        if (f.positionSide == QLatin1String("Buy"))
            return buyLimits(f) && amountFits;
        if (f.positionSide == QLatin1String("Sell"))
            return sellLimits(f) && amountFits;
        // Any other side, an empty one included, keeps Submit disabled.
        return false;
    }
    const double price = number(f.price);
    const double threshold = number(f.priceCondition);
    bool beyond = false;
    switch (f.orderType) {
    case 0: beyond = price < threshold; break; // Buy Limit
    case 1: beyond = price > threshold; break; // Sell Limit
    case 2: beyond = price > threshold; break; // Buy Stop
    case 3: beyond = price < threshold; break; // Sell Stop
    default: return false;
    }
    // A price of 0 or less fails even on the right side of its threshold: Buy Limit at 0 against
    // 1.1 is below it, yet fails.
    if (!beyond || price <= 0)
        return false;
    const bool buy = f.orderType == 0 || f.orderType == 2;
    return buy ? buyLimits(f) : sellLimits(f);
}

} // namespace marvane
