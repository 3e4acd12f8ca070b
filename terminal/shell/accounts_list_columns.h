#pragma once
// The columns of the accounts list (frmMain::lvwClients) and of the order panes' account lists,
// for every file that reads or writes them.

namespace marvane::accountslist {

// The accounts list: column 0 is the session's row text.
enum Column : int {
    UserColumn = 1,
    StatusColumn = 2,
    AccountColumn = 3,
    NotesColumn = 4,
    // The account's figures: balance, floating P/L, credit, equity, used margin, margin
    // level and free margin.
    BalanceColumn = 5,
    MarginLevelColumn = 10,
    FreeMarginColumn = 11,
    FirstFigure = BalanceColumn,
    LastFigure = FreeMarginColumn,
};

// The order panes' account lists: column 0 is the account.
enum OrderColumn : int { OrderAmountColumn = 1, OrderResultColumn = 2 };

} // namespace marvane::accountslist
