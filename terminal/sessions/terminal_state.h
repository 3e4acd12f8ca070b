#pragma once
// The terminal-wide fields of the start-up module that the accounts window, the sessions and
// the panes share. One per terminal context; nothing here is static.

#include "terminal/sessions/symbol_collection.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace marvane {

class CClientAPIManager;

struct TerminalState
{
    // The most account sessions the collection holds; Add refuses the next one.
    qint32 MaxSessions = 500;
    // The session whose prices and symbols the market watch shows. Non-owning: it reads as
    // none once its session has ended.
    std::weak_ptr<CClientAPIManager> ReferenceSession;
    // The symbols of all logged-in accounts, keyed by the symbol id as decimal text; none
    // while no account is connected.
    std::optional<SymbolCollection> TerminalSymbols;
    // Hours; 123 marks the offset as not yet known.
    double TerminalGMTOffset = 123;
    double TerminalServerGMTOffset = 0;
    // The all-accounts totals.
    double TotalBalance = 0;
    double TotalFltPL = 0;
    double TotalCredit = 0;
    double TotalEquity = 0;
    double TotalMarginReq = 0;
    double TotalMarginLevel = 0;
    double TotalFreeMargin = 0;
    // Full path of the saved-accounts file, set by the server list's construction.
    QString SavedAccountsPath;
    // Decimals of distributed amounts, as text.
    QString LotDecimals;
    // The pending order awaiting the operator's confirmation of its cancel.
    qint32 CancelOrderAccount = 0;
    qint32 CancelOrderNumber = 0;
    // The Type text of that order's pending row when the operator was asked: it chooses the
    // cancellation, whatever row is selected by the time the answer comes.
    QString CancelOrderType;
    // Scratch text of close-order result messages.
    QString CloseResultText;
    // Whether the pending-orders context menu is to be shown at the mouse-up.
    bool PendingRightButton = false;
    // The last column-width list applied, and its items.
    QString ColumnWidthsCache;
    QStringList ColumnWidthsItems;
};

} // namespace marvane
