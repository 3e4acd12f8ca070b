#pragma once
// The rules behind the accounts window's order routines (frmMain::Result and textchanged),
// apart from the windows they read and write. askycodekeypress's is filterNumberKey
// (terminal/shell/key_filter.h).

#include <QString>

#include <optional>

namespace marvane {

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
    QString mode;      // EntryMode: "SLTP " while an open position's S/L and T/P are set
    int orderType = -1; // 0 Buy Limit, 1 Sell Limit, 2 Buy Stop, 3 Sell Stop; -1 none chosen
    QString price;
    QString priceCondition;
    QString sl;
    QString slHint;
    QString tp;
    QString tpHint;
    QString positionSide; // "Buy" or "Sell" in "SLTP " mode
    QString amount;
    QString editedAmount;
};
// Whether Submit may be enabled.
bool entryOrderConsistent(const EntryOrderFields &fields);

} // namespace marvane
