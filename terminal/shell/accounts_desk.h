#pragma once
// What the order and position panes ask of the account sessions: the accounts list's rows, an
// account's figures, the symbols the sessions know, and the orders placed on the accounts. The
// panes see only this and value types; the sessions implement it, and the terminal hands it
// out.

#include "client_api/facade/o_symbol.h"
#include "terminal/shell/amount_distribution.h"
#include "terminal/shell/server_time_text.h"
#include "trading/infrastructure/trading_enums.h"

#include <QString>

#include <optional>

namespace marvane {

class ReportModel;

class AccountsDesk
{
public:
    AccountsDesk(const AccountsDesk &) = delete;
    AccountsDesk &operator=(const AccountsDesk &) = delete;

    // --- the accounts list: one row per session (terminal/shell/accounts_list_columns.h)
    virtual const ReportModel &accountRows() const = 0;
    // The first row, from the top, whose Account figure is the account; 0 when none is.
    virtual int firstAccountRow(qint32 account) const = 0;
    // Empties every row's Notes.
    virtual void clearAccountNotes() = 0;

    // --- what the sessions know
    // The terminal's clock against the servers'.
    virtual ServerClock serverClock() const = 0;
    // The first symbol of the terminal's symbol list with exactly that name.
    virtual std::optional<orbiton::COSymbol> terminalSymbol(const QString &name) const = 0;
    // The symbol as the first session, in key order, that knows it has it.
    virtual std::optional<orbiton::COSymbol> sessionSymbol(qint32 symbolId) const = 0;
    virtual std::optional<orbiton::COSymbol> sessionSymbol(const QString &name) const = 0;
    // The account's equity and free margin from a session that trades it, else from the
    // session of its last accounts-list row; 0 when there is none.
    virtual AccountFigures accountFigures(qint32 account) const = 0;
    // Whether a logged-on session of the account (given as its text) lists the symbol.
    virtual bool symbolVisible(const QString &symbolName, const QString &account) const = 0;
    // Whether a logged-on session of any account of the rows (column 0: the account) lists the
    // symbol; false while no session was ever made.
    virtual bool anyAccountSees(const ReportModel &accounts, const QString &symbolName) const = 0;
    // The largest limit and stop distances of the listed accounts that see the symbol, in
    // pips; -1 when none does.
    struct EntryOffsets
    {
        double limit = -1;
        double stop = -1;
    };
    virtual EntryOffsets entryOffsets(qint32 symbolId) const = 0;

    // --- orders on the accounts; each answer shows in the account's row of the order pane
    // One market order for every checked account of the market-order pane, through a session
    // that acts for the account; an account without one gets none, and the operator is told.
    virtual void sendMarketOrders(kestro::OperationTypeEnum side) = 0;
    struct EntryOrder
    {
        double lots = 0;
        double price = 0;
        QString sl;
        QString tp;
    };
    // Each request below goes through a session that acts for the account (one that knows the
    // order or position it names first); rowKey is the entry-order pane's row that shows the
    // answer. With none, nothing is sent and the operator is told.
    // A new entry order for the account.
    virtual void newEntryOrder(const QString &rowKey, qint32 account, kestro::OperationTypeEnum type,
                               const QString &symbolName, const EntryOrder &order) = 0;
    // The entry order changed.
    virtual void updateEntryOrder(const QString &rowKey, qint32 account, qint32 orderId, const EntryOrder &order) = 0;
    // A position's stop-loss/take-profit: the order manageOrder updated, or a new one for the
    // ticket when manageOrder is 0.
    virtual void sltpOrder(const QString &rowKey, qint32 account, qint32 manageOrder, qint32 ticket,
                           const EntryOrder &order) = 0;
    // Closes one open position at market, as the requests above.
    virtual void closePosition(qint32 ticket, double amount, qint32 account) = 0;
    // A change of the entry order `number`, or a new stop-loss/take-profit of the position
    // `number`, that the entry pane did not send: no session acts for the account. The operator
    // is told, as for the requests above.
    enum class EntryRequest { ChangeOrder, SetSlTp };
    virtual void notSent(EntryRequest request, qint32 account, qint32 number) = 0;

    // --- the entry-order pane's answers and cancels, and the accounts window's sound
    // Whether a session trades the account: logged on, its load answered.
    virtual bool accountConnected(qint32 account) const = 0;
    // The key of the account's entry-order row, which a request's answer is shown in; none when
    // no session trades the account.
    virtual std::optional<QString> accountEntryRow(qint32 account) const = 0;
    // Cancels a pending order, as the requests above: its stop-loss/take-profit order when slTp
    // is set, else its limit or stop order.
    virtual void deletePendingOrder(const QString &rowKey, qint32 account, qint32 orderNumber, bool slTp) = 0;
    // Plays the wave file, at most one sound per tick of the accounts window's timer.
    virtual void playSound(const QString &file) = 0;

protected:
    AccountsDesk() = default;
    ~AccountsDesk() = default;
};

} // namespace marvane
