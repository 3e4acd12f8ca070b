#pragma once
// The Net Trade pane: summed positions per symbol, side and account ("To" & symbol id & side
// & account) and per symbol and side over all accounts ("To" & symbol id & side, in bold).
// CNetPos keeps the net figures and the pane's shown/hidden switch.
//
// The list's figures are the sums: every change reads the row's numbers back and writes them
// anew. Rows are found through an index by (symbol id, side, account) that gives each row a
// handle in the list, never by the key text, which two rows can share ("To1211" is symbol 12,
// side 1, account 1 and the total row of symbol 121, side 1). A row keeps its key in the
// documented form while no other row holds it; the second of two such rows gets a key of its
// own ("To121|1|1"). The total rows' Profit/Loss is the sum of the account rows' Profit/Loss,
// made anew (in whole cents) when written, never moved by each change: a running sum would keep
// the error of every change, and one that was no number for good.

#include "client_api/facade/o_open_position.h"
#include "client_api/facade/o_symbol.h"
#include "terminal/panes/pane_switch.h"
#include "terminal/shell/money_sum.h"
#include "terminal/shell/report_model.h"
#include "terminal/shell/report_view.h"
#include "trading/infrastructure/string_values.h"

#include <QHash>
#include <QLabel>
#include <QSet>
#include <QWidget>

#include <optional>
#include <vector>

namespace marvane {

class Terminal;

class frmNetTrade : public QWidget
{
    Q_OBJECT
public:
    static const QStringList ListCaptions;
    enum Column { SymbolColumn, AccountColumn, AmountColumn, NHColumn, SideColumn, AvgPriceColumn,
                  CurrentPriceColumn, CommColumn, InterestColumn, ProfitColumn };

    explicit frmNetTrade(Terminal &terminal, QWidget *parent = nullptr);
    ~frmNetTrade() override;

    QLabel lblNetPosBack;
    ReportModel lvwNetPos;

    QString ColumnWidthsPer() const { return m_columnWidths; }
    void setColumnWidthsPer(const QString &value) { m_columnWidths = value; }
    ReportView &view() { return lvwNetPosView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Terminal &m_terminal;
    QString m_columnWidths = QStringLiteral("8,8,8,8,8,8,8,8,8,25");
    ReportView lvwNetPosView;
};

class CNetPos : public PaneSwitch, private RefreshClient
{
public:
    using COSymbol = orbiton::COSymbol;
    // The Account text of the rows that sum all accounts.
    static const QString TotalAccount;
    // The account number that names the total row of a symbol and side.
    static constexpr qint32 TotalRow = -1;

    explicit CNetPos(Terminal &terminal);
    ~CNetPos() override;

    // Does nothing: the reset of the trading views empties the list.
    void ClearNetPositions() {}
    // Removes the row of that symbol, side and account (TotalRow: the total row), if any.
    void Remove(const std::optional<COSymbol> &symbol, qint32 side, qint32 account);
    // The row's position in the list; 0 when there is none.
    int NetPositionListItem(const std::optional<COSymbol> &symbol, qint32 side, qint32 account) const;
    int NetPositionListItem(qint32 symbolId, qint32 side, qint32 account) const;
    // A position's current price as its Trade row shows it: its closing price at its pip location.
    struct ClosePrice
    {
        double price = 0;
        qint16 pipLocation = 0;
    };
    // Adds one position's values to its account row and to the total row; a position is taken
    // out with lots, comm, interest and profit negated and the open price unchanged. During a
    // bulk load of the list (the books loading at a login) the total row's Profit/Loss follows at the
    // end of the batch.
    // A position coming in with its `current` price (as its Trade row shows it) gives both rows
    // that price, so that they show what Trade shows also after a reload; without one, a new
    // row takes the symbol's closing price and a kept row keeps its own.
    void PositionAdded(const std::optional<COSymbol> &symbol, qint32 side, double lots, double price, double comm,
                       double interest, double profit, qint32 account,
                       const std::optional<ClosePrice> &current = std::nullopt);
    // Account row: adds amount to its Profit/Loss, and its total row follows at the end of the
    // batch. Total row: the sum over the account rows.
    void ProfitChanged(const std::optional<COSymbol> &symbol, qint32 side, double amount, qint32 account);
    // The row's Amount; 0 when there is no row.
    double NetLots(const std::optional<COSymbol> &symbol, qint32 side, qint32 account) const;
    // The row's text and Buy/Sell text; empty for no row (position 0).
    QString symbolname(int item) const;
    QString ListOperationType(int item) const;
    QString ColumnWidthsPer() const { return QStringLiteral("20,9,9,9,9,9,7,6,19"); }
    // Remembers the value and shows or closes the Net Trade pane with its view command's checks.
    void setDisplayed(bool value) override;
    // "account(user name)" from the accounts list; empty when the account has no row there.
    QString getname(qint32 account) const;
    // The sum of the Profit/Loss of the account rows of that symbol and side ("Buy" or "Sell"),
    // summed anew from the rows in whole cents (a Profit/Loss that is no figure counts as 0; a
    // row without Account text is left out): what the total row shows.
    double caluclate_profit(const QString &symbolName, const QString &side) const;
    // An account row's position moved from oldPL to newPL (as the Trade row shows them): its
    // Profit/Loss becomes Profit/Loss - oldPL + newPL, and its total row follows at the end of
    // the batch.
    void AddAccountProfit(int item, double oldPL, double newPL);
    // An account row's Profit/Loss of that symbol and side was rewritten: the total row shows
    // the money text of caluclate_profit from the end of the batch on. Summed once per batch
    // however many account rows changed, so that a price wave costs one sum per total row.
    void TotalProfitStale(qint32 symbolId, qint32 side, const QString &symbolName);
    // A position of the account moved from oldPL to newPL (as its Trade row showed them): the
    // account row and the total row of its symbol and side take its current price, the
    // account row the difference in Profit/Loss, and the total row its new sum at the batch's
    // end. Nothing without the account row; the total row's part, nothing without it.
    void PositionProfitChanged(qint32 account, const orbiton::COOpenPosition &pos, double oldPL, double newPL);

    // Takes one account row out with its own cells, as a position of its negated figures,
    // also when no session knows its symbol any more.
    void TakeOutAccountRow(int item);
    // The account of an account row; 0 for a row the net positions did not make.
    qint32 RowAccount(int item) const;
    // The positions of the rows whose RowAccount is that account, in ascending order: found
    // through the rows' handles, without a walk over the list.
    QList<int> AccountItems(qint32 account) const;

private:
    friend class NetPositionsProbe;

    // caluclate_profit's sum itself, and the total row at `item` written from it.
    MoneySum profitSum(const QString &symbolName, const QString &side) const;
    void writeTotalProfit(int item, const QString &symbolName, qint32 side);

    // A symbol as the rows need it: its id and name always, the API's view when one is known
    // (new rows take their current price from it).
    struct NetSymbol
    {
        qint32 id = 0;
        QString name;
        std::optional<COSymbol> view;
    };
    struct RowId
    {
        qint32 symbolId = 0;
        qint32 side = 0;
        qint32 account = 0;
        QString tag() const;
        static std::optional<RowId> fromTag(const QString &tag);
        friend bool operator==(const RowId &, const RowId &) = default;
        friend size_t qHash(const RowId &id, size_t seed = 0)
        {
            return qHashMulti(seed, id.symbolId, id.side, id.account);
        }
    };

    ReportModel &list() const;
    static std::optional<NetSymbol> netSymbol(const std::optional<COSymbol> &symbol);
    // What the net positions keep of a row of theirs.
    struct NetRow
    {
        qint64 handle = 0; // in the list
        int group = -1;    // the account rows' symbol name and side; -1: a total row
    };

    // A row's entry with its position in the list, both from one look-up of each (a price
    // wave finds two rows per position); none when the row is gone (the entry then leaves its
    // group).
    struct Located
    {
        NetRow *row = nullptr;
        int item = 0;
    };
    Located locate(const RowId &id) const;
    int find(const RowId &id) const { return locate(id).item; }
    const NetRow *entry(const RowId &id) const { return locate(id).row; }
    void forget(const RowId &id) const;
    // AddAccountProfit on a row already found (nothing for a total row).
    void addProfit(int item, NetRow &row, double oldPL, double newPL);
    int groupOf(const QString &symbolName, qint32 side);
    void forgetAll() const;
    void addFigures(const NetSymbol &symbol, qint32 side, double lots, double price, double comm, double interest,
                    double profit, qint32 account, const std::optional<ClosePrice> &current = std::nullopt);
    // Returns whether the row is still there afterwards.
    bool UpdateNetRow(const NetSymbol &symbol, qint32 side, double lots, double price, double comm,
                      double interest, double profit, qint32 account, const std::optional<ClosePrice> &current);
    void AddNetRow(const NetSymbol &symbol, double lots, qint32 side, double price, double comm, double interest,
                   qint32 account, const std::optional<ClosePrice> &current);
    void UpdateNetColumn(qint32 symbolId, qint32 account);
    void removeRow(const RowId &id);
    void profitChanged(const NetSymbol &symbol, qint32 side, double amount, qint32 account);
    double cellNumber(int item, int column) const;
    static QString sideText(qint32 side);

    // Writes the stale total rows' Profit/Loss before the lists announce the batch.
    void flushChanges() override;

    kestro::CStringValues m_stringValues;
    // Total rows (symbol id, side) whose Profit/Loss is summed at the end of the batch, with
    // the symbol's name.
    QHash<QPair<qint32, qint32>, QString> m_staleTotals;
    // Row identity -> its entry, and handle -> identity. An entry whose row is gone is dropped
    // when met; all go when the list is emptied (the views' reset).
    mutable QHash<RowId, NetRow> m_rows;
    mutable QHash<qint64, RowId> m_ids;
    qint64 m_nextHandle = 1;
    // Symbol name and side -> group number; per group its account rows, which its total rows sum.
    QHash<QString, int> m_groups;
    mutable std::vector<QSet<RowId>> m_accountRows;
};

} // namespace marvane
