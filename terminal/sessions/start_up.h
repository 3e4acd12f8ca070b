#pragma once
// The start-up module's procedures that put the trading views into their empty state.

namespace marvane {

class Terminal;

// The seven totals 0, the Trade summary empty, the pending, open and net position lists, the
// close grid and the entry-order pane's account list emptied, status pane 100026
// "Disconnected". The market-order pane's account list, the accounts list and the market watch
// stay.
void ResetTradingViews(Terminal &terminal);
// The market watch, the symbol boxes of the order panes and of the close pane, and the
// order-entry fields and condition labels emptied. The account lists and their amounts stay.
void ClearOrderEntryForms(Terminal &terminal);

} // namespace marvane
