#pragma once
// The program's start-up procedure and the start-up module's procedures that put the trading
// views into their empty state.

namespace marvane {

class Terminal;

// The main window loaded and shown, the trading views emptied, one session per saved account
// (those saved with automatic login logging in at once), the label-button colours, and the
// market-order pane in front. The context has made the shared service objects already.
void Main(Terminal &terminal);
// One session per line of the saved-accounts file, in file order, on the server list's current
// server. A line that cannot be read (fewer than four fields, a fourth field other than "True"
// or "False", an empty user name or an account that is no whole number) is skipped with the
// journal entry "Saved account on line <n> could not be read"; the file is not changed. A file
// that cannot be read is said in the journal. An account whose stored password cannot be
// decrypted is listed without it and not logged in, and the operator is asked for the first
// such password.
void LoadSavedAccounts(Terminal &terminal);

// The seven totals 0, the Trade summary empty, the pending, open and net position lists, the
// close grid and the entry-order pane's account list emptied, status pane 100026
// "Disconnected". The market-order pane's account list, the accounts list and the market watch
// stay.
void ResetTradingViews(Terminal &terminal);
// The market watch, the symbol boxes of the order panes and of the close pane, and the
// order-entry fields and condition labels emptied. The account lists and their amounts stay.
void ClearOrderEntryForms(Terminal &terminal);

} // namespace marvane
