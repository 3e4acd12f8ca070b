#pragma once
// The rules behind the entry-order pane's result texts and its live check of the fields, apart
// from the windows they read and write. The market-order pane's key rule is filterNumberKey
// (terminal/shell/key_filter.h).

#include <QString>

#include <optional>

namespace marvane {

// The entry-order pane's EntryMode while an open position's S/L and T/P are set.
inline QString sltpEntryMode() { return QStringLiteral("SLTP "); }

// What the entry-order pane shows for the immediate answer to one of its requests: the text of
// the account's Result cell and the journal line. None for a code without a text.
struct EntryOrderResultText
{
    QString cell;
    QString journal;
};
std::optional<EntryOrderResultText> entryOrderResultText(qint32 code);

// The entry-order pane's fields as its live check reads them. Texts are read by their leading
// number; an empty S/L or T/P box sets no limit.
struct EntryOrderFields
{
    QString mode;      // EntryMode: sltpEntryMode() while an open position's S/L and T/P are set
    int orderType = -1; // 0 Buy Limit, 1 Sell Limit, 2 Buy Stop, 3 Sell Stop; -1 none chosen
    QString price;
    QString priceCondition;
    QString sl;
    QString slHint;
    QString tp;
    QString tpHint;
    QString positionSide; // "Buy" or "Sell" in S/L-T/P mode
    QString amount;
    QString editedAmount;
};
// Whether Submit may be enabled.
bool entryOrderConsistent(const EntryOrderFields &fields);

} // namespace marvane
