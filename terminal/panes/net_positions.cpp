// CNetPos: the net figures per symbol, side and account, kept in the Net Trade pane's list.

#include "platform/numbers.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/shell.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/price_cells.h"
#include "terminal/shell/accounts_list_columns.h"
#include "terminal/shell/money_sum.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/shell_ids.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace marvane {

namespace {

using Column = frmNetTrade::Column;
using accountslist::UserColumn;

// A money figure rounded to two decimals, as the cell would show it.
double roundedMoney(double value) { return platform::roundHalfAwayFromZero(value, 2); }
// A number as its plain text shows it.
double plainShown(double value) { return NumberShape::plain().shown(value); }
// Average prices are kept to eight decimals, with halves rounded away from zero.
double roundTo8(double value) { return platform::roundHalfAwayFromZero(value, 8); }

// A group key joins the symbol name and the side text with a newline, for example "EURUSD" and
// "Buy" give "EURUSD\nBuy".
QString groupKey(const QString &symbolName, const QString &side) { return symbolName + QLatin1Char('\n') + side; }

} // namespace

// The Account text of every total row, as AddNetRow writes it.
const QString CNetPos::TotalAccount = QStringLiteral("Total(All Clients)");

CNetPos::CNetPos(Terminal &terminal) : PaneSwitch(terminal, shellid::NetTradePane) {}

// The refresh is withdrawn only while totals are still pending, which matches the single request
// made when the first one was queued.
CNetPos::~CNetPos()
{
    if (!m_staleTotals.isEmpty())
        terminal().refresh().withdraw(this);
}

// Only the first stale total asks the refresh for a turn; later ones just join the map. The same
// symbol and side marked again keeps one entry, with the name last given.
void CNetPos::TotalProfitStale(qint32 symbolId, qint32 side, const QString &symbolName)
{
    if (m_staleTotals.isEmpty())
        terminal().refresh().requestFirst(this);
    m_staleTotals.insert({symbolId, side}, symbolName);
}

void CNetPos::flushChanges()
{
    // The map is emptied before the totals are written, so a total marked stale during the loop
    // finds it empty and asks for a new refresh instead of being lost.
    const auto stale = std::exchange(m_staleTotals, {});
    for (auto it = stale.cbegin(); it != stale.cend(); ++it) {
        const auto [symbolId, side] = it.key();
        // A total row removed since it was marked is skipped.
        const int item = find({symbolId, side, TotalRow});
        if (item == 0)
            continue;
        writeTotalProfit(item, it.value(), side);
    }
}

void CNetPos::setDisplayed(bool value)
{
    PaneSwitch::setDisplayed(value);
    terminal().mainWindow().shell().ApplyDisplayed(shellid::NetTradePane, value);
}

ReportModel &CNetPos::list() const { return terminal().frmNetTrade().lvwNetPos; }

// Only side 1 reads Buy; -1 and any other value read Sell.
QString CNetPos::sideText(qint32 side) { return side == 1 ? QStringLiteral("Buy") : QStringLiteral("Sell"); }

// The tag is "symbolId|side|account", for example 12|-1|3004; fromTag reads it back.
QString CNetPos::RowId::tag() const
{
    return QStringLiteral("%1|%2|%3").arg(symbolId).arg(side).arg(account);
}

std::optional<CNetPos::RowId> CNetPos::RowId::fromTag(const QString &tag)
{
    const QStringList parts = tag.split(QLatin1Char('|'));
    // Any part count other than three, or any part that is not an integer, gives no id; for
    // example "12|1" and "12|x|3" both fail.
    if (parts.size() != 3)
        return std::nullopt;
    bool ok[3] = {};
    RowId id{parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2])};
    if (!ok[0] || !ok[1] || !ok[2])
        return std::nullopt;
    return id;
}

// A symbol with no value gives no NetSymbol, so PositionAdded and ProfitChanged do nothing for it.
std::optional<CNetPos::NetSymbol> CNetPos::netSymbol(const std::optional<COSymbol> &symbol)
{
    if (!symbol)
        return std::nullopt;
    return NetSymbol{symbol->ID(), symbol->Name(), symbol};
}

// Finds the id's list position through the handle stored for it, and drops index entries whose
// rows are gone; an empty result has item 0.
CNetPos::Located CNetPos::locate(const RowId &id) const
{
    const ReportModel &rows = list();
    // An empty list with a non-empty index means every entry is stale.
    if (!m_rows.isEmpty() && rows.count() == 0)
        forgetAll(); // the views' reset emptied the list
    const auto found = m_rows.find(id);
    if (found == m_rows.end())
        return {};
    // Position 0 means the handle is no longer in the list.
    if (const int item = rows.handlePosition(found->handle))
        return {&found.value(), item};
    forget(id); // the row went another way
    return {};
}

// Removes the id from its group set (only account rows carry a group), from the handle map and
// from the row map; an unknown id is ignored.
void CNetPos::forget(const RowId &id) const
{
    const auto found = m_rows.find(id);
    if (found == m_rows.end())
        return;
    if (found->group >= 0)
        m_accountRows[size_t(found->group)].remove(id);
    m_ids.remove(found->handle);
    m_rows.erase(found);
}

// The group numbers in m_groups are kept; only their sets are emptied, so each number still
// indexes m_accountRows.
void CNetPos::forgetAll() const
{
    m_rows.clear();
    m_ids.clear();
    for (QSet<RowId> &rows : m_accountRows)
        rows.clear();
}

// Groups are numbered 0, 1, 2 and so on, in order of first use. Each new key adds one set to
// m_accountRows, and its number indexes that set.
int CNetPos::groupOf(const QString &symbolName, qint32 side)
{
    const QString key = groupKey(symbolName, sideText(side));
    if (const auto found = m_groups.constFind(key); found != m_groups.cend())
        return *found;
    const int group = int(m_accountRows.size());
    m_groups.insert(key, group);
    m_accountRows.emplace_back();
    return group;
}

// An empty or non-numeric cell reads as 0.
double CNetPos::cellNumber(int item, int column) const
{
    return list().number(item, column).value_or(0);
}

int CNetPos::NetPositionListItem(const std::optional<COSymbol> &symbol, qint32 side, qint32 account) const
{
    // No symbol gives 0, the same "no row" answer that find gives.
    return symbol ? NetPositionListItem(symbol->ID(), side, account) : 0;
}

int CNetPos::NetPositionListItem(qint32 symbolId, qint32 side, qint32 account) const
{
    return find({symbolId, side, account});
}

void CNetPos::Remove(const std::optional<COSymbol> &symbol, qint32 side, qint32 account)
{
    if (symbol)
        removeRow({symbol->ID(), side, account});
}

// An id with no row does nothing; otherwise both the index entry and the list row go.
void CNetPos::removeRow(const RowId &id)
{
    const int item = find(id);
    if (item == 0)
        return;
    forget(id);
    list().remove(item);
}

// An account with no row for this symbol and side holds 0 lots.
double CNetPos::NetLots(const std::optional<COSymbol> &symbol, qint32 side, qint32 account) const
{
    const int item = NetPositionListItem(symbol, side, account);
    return item ? cellNumber(item, Column::AmountColumn) : 0;
}

// The first column holds the symbol name, which rows.add writes; item 0 gives empty text.
QString CNetPos::symbolname(int item) const { return item ? list().text(item) : QString(); }

QString CNetPos::ListOperationType(int item) const { return item ? list().text(item, Column::SideColumn) : QString(); }

// Gives text such as "3004(name)", taking the name from the UserColumn of the account's first desk
// row. An account with no desk row gives empty text, and profitSum leaves rows with that empty
// Account text out of the total.
QString CNetPos::getname(qint32 account) const
{
    AccountsDesk &desk = terminal().desk();
    const int row = desk.firstAccountRow(account);
    if (row == 0)
        return {};
    return platform::numberText(account) + QLatin1Char('(') + desk.accountRows().text(row, UserColumn) + QLatin1Char(')');
}

// Maps the row's handle back to its id. Total rows and rows with no known handle give 0.
qint32 CNetPos::RowAccount(int item) const
{
    const auto handle = list().handle(item);
    const auto id = handle ? m_ids.constFind(*handle) : m_ids.cend();
    return id == m_ids.cend() || id->account == TotalRow ? 0 : id->account;
}

// The side here is the text "Buy" or "Sell", not the number.
double CNetPos::caluclate_profit(const QString &symbolName, const QString &side) const
{
    return profitSum(symbolName, side).value();
}

void CNetPos::writeTotalProfit(int item, const QString &symbolName, qint32 side)
{
    const MoneySum sum = profitSum(symbolName, sideText(side));
    // A sum whose cents its double cannot carry shows the text of the cents themselves.
    if (sum.valueShowsCents())
        list().setNumber(item, Column::ProfitColumn, sum.value(), NumberShape::money());
    else
        list().setNumber(item, Column::ProfitColumn, sum.value(), NumberShape::money(), sum.text());
}

MoneySum CNetPos::profitSum(const QString &symbolName, const QString &side) const
{
    MoneySum sum;
    const auto group = m_groups.constFind(groupKey(symbolName, side));
    // A symbol and side with no account rows sum to zero.
    if (group == m_groups.cend())
        return sum;
    // A copy: a row found gone leaves the group.
    const QSet<RowId> ids = m_accountRows[size_t(*group)];
    for (const RowId &id : ids) {
        const int item = find(id);
        // A row without Account text is left out, and a Profit/Loss that is no figure counts as 0.
        if (item != 0 && !list().text(item, Column::AccountColumn).isEmpty())
            sum.add(list().number(item, Column::ProfitColumn).value_or(0));
    }
    return sum;
}

// Applies an account row's P/L change and only marks the total as stale, so the total is summed
// once in the next refresh. Total rows and rows missing from the index are ignored.
void CNetPos::AddAccountProfit(int item, double oldPL, double newPL)
{
    const auto handle = list().handle(item);
    const auto id = handle ? m_ids.constFind(*handle) : m_ids.cend();
    if (id == m_ids.cend() || id->account == TotalRow)
        return;
    const RowId changed = *id;
    addProfit(item, m_rows[changed], oldPL, newPL);
    TotalProfitStale(changed.symbolId, changed.side, list().text(item));
}

void CNetPos::addProfit(int item, NetRow &row, double oldPL, double newPL)
{
    // Only account rows carry a group, so a total row's P/L is left as it is.
    if (row.group < 0)
        return;
    // The old P/L is swapped for the new one, for example a cell of 50 with old 20 and new 35
    // becomes 65.
    const double previous = list().number(item, Column::ProfitColumn).value_or(0);
    list().setNumber(item, Column::ProfitColumn, previous - oldPL + newPL, NumberShape::money());
}

// Updates the current price and profit of one account's row for a position. It then writes the
// total row's price only when its number differs from the shown new price, and marks the total as
// stale.
void CNetPos::PositionProfitChanged(qint32 account, const orbiton::COOpenPosition &pos, double oldPL, double newPL)
{
    using pricecells::writeCurrentPrice;
    // Net rows are found through the index only: a joined key text can name two rows.
    const qint32 symbolId = pos.SymbolID();
    const qint32 side = qint32(pos.BuySell());
    const Located accountRow = locate({symbolId, side, account});
    if (accountRow.item == 0)
        return;
    ReportModel &net = list();
    const double price = pos.ClosePrice();
    const NumberShape priceShape = NumberShape::price(pos.PipLoc());
    const double shownPrice = writeCurrentPrice(net, accountRow.item, Column::CurrentPriceColumn, price, priceShape);
    addProfit(accountRow.item, *accountRow.row, oldPL, newPL);

    // Without a total row, nothing is marked stale.
    const int totalRow = find({symbolId, side, TotalRow});
    if (totalRow == 0)
        return;
    if (net.number(totalRow, Column::CurrentPriceColumn) != shownPrice)
        writeCurrentPrice(net, totalRow, Column::CurrentPriceColumn, price, priceShape);
    TotalProfitStale(symbolId, side, pos.SymbolName());
}

void CNetPos::PositionAdded(const std::optional<COSymbol> &symbol, qint32 side, double lots, double price, double comm,
                            double interest, double profit, qint32 account, const std::optional<ClosePrice> &current)
{
    const auto net = netSymbol(symbol);
    if (net)
        addFigures(*net, side, lots, price, comm, interest, profit, account, current);
}

// Every position's figures go both to its account's row and to the total row of the same symbol
// and side, so the total adds up all accounts.
void CNetPos::addFigures(const NetSymbol &symbol, qint32 side, double lots, double price, double comm,
                         double interest, double profit, qint32 account, const std::optional<ClosePrice> &current)
{
    UpdateNetRow(symbol, side, lots, price, comm, interest, profit, account, current);
    UpdateNetRow(symbol, side, lots, price, comm, interest, profit, TotalRow, current);
}

// Returns true only when the row still exists after the update.
bool CNetPos::UpdateNetRow(const NetSymbol &symbol, qint32 side, double lots, double price, double comm,
                           double interest, double profit, qint32 account, const std::optional<ClosePrice> &current)
{
    const RowId id{symbol.id, side, account};
    // The profit is rounded to two decimals before profitChanged adds it, which also happens for a
    // row just created with a Profit of 0.
    const double p = roundedMoney(profit);
    int item = find(id);
    if (item == 0) {
        AddNetRow(symbol, lots, side, price, comm, interest, account, current);
    } else {
        ReportModel &rows = list();
        // A weighted average: 2 lots at 1.1000 plus 3 lots at 1.2000 give (3×1.2 + 2×1.1) / 5 =
        // 1.16.
        const double L = cellNumber(item, Column::AmountColumn);
        const double A = cellNumber(item, Column::AvgPriceColumn);
        const double C = roundedMoney(cellNumber(item, Column::CommColumn));
        const double I = roundedMoney(cellNumber(item, Column::InterestColumn));
        rows.setNumber(item, Column::AmountColumn, L + lots, NumberShape::plain());
        // The average is rewritten only while the shown lots sum to more than 0, which keeps a
        // zero divisor out. For example, 5 lots at price A taking out 2 lots at A gives (−2A + 5A)
        // / 3 = A.
        if (plainShown(lots) + plainShown(L) > 0)
            rows.setNumber(item, Column::AvgPriceColumn, roundTo8((lots * price + L * A) / (L + lots)),
                           NumberShape::plain());
        rows.setNumber(item, Column::CommColumn, C + comm, NumberShape::money());
        rows.setNumber(item, Column::InterestColumn, I + interest, NumberShape::money());
        // A shown amount of 0, for example 0.1 plus −0.1, removes the row.
        if (plainShown(L + lots) == 0) {
            removeRow(id);
            // The other side's NH no longer nets against this row.
            UpdateNetColumn(symbol.id, account);
            return false;
        }
        // A kept row (the book reloaded position by position, another account's positions in
        // a total) shows the price of the position that came in, as a price change would.
        if (current) {
            const NumberShape shape = NumberShape::price(current->pipLocation);
            if (rows.number(item, Column::CurrentPriceColumn) != shape.shown(current->price))
                pricecells::writeCurrentPrice(rows, item, Column::CurrentPriceColumn, current->price, shape);
        }
    }
    // The NH column is worked out again for both sides of this symbol and account.
    UpdateNetColumn(symbol.id, account);
    // AddNetRow can leave no row (no symbol view, or both keys taken), so profit is applied only
    // to a row that exists.
    if (find(id) == 0)
        return false;
    profitChanged(symbol, side, p, account);
    return true;
}

void CNetPos::AddNetRow(const NetSymbol &symbol, double lots, qint32 side, double price, double comm, double interest,
                        qint32 account, const std::optional<ClosePrice> &current)
{
    // Symbols built from a row's own text carry no view, as in TakeOutAccountRow, so they never
    // create a row.
    if (!symbol.view)
        return;
    const RowId id{symbol.id, side, account};
    const QString accountText = account == TotalRow ? TotalAccount : getname(account);
    ReportModel &rows = list();
    const QString documented = account == TotalRow ? rowkeys::netTotal(symbol.id, side)
                                                   : rowkeys::netAccount(symbol.id, side, account);
    int item = rows.add(documented, symbol.name);
    QString key = documented;
    if (item == 0) { // another row holds that key text
        // The second key is "To" followed by the tag, for example "To12|1|3004". If that also
        // fails, nothing is written and nothing is indexed.
        key = QStringLiteral("To") + id.tag();
        item = rows.add(key, symbol.name);
        if (item == 0)
            return;
    }
    rows.setTag(item, id.tag());
    forget(id); // an entry whose row went another way
    NetRow entry;
    // Each new row takes the next handle from m_nextHandle. Through m_ids, the handle ties the
    // list row to its id even after positions shift.
    entry.handle = m_nextHandle++;
    rows.setHandle(item, entry.handle);
    m_ids.insert(entry.handle, id);
    rows.setText(item, Column::AccountColumn, accountText);
    rows.setNumber(item, Column::AmountColumn, lots, NumberShape::plain());
    rows.setText(item, Column::SideColumn, sideText(side));
    rows.setNumber(item, Column::AvgPriceColumn, roundTo8(price), NumberShape::plain());
    // Without a current price, the row shows the symbol view's price for the operation type −side,
    // at the view's pip location.
    const ClosePrice shown =
        current.value_or(ClosePrice{symbol.view->Price(kestro::OperationTypeEnum(-side)), symbol.view->PipLoc()});
    rows.setNumber(item, Column::CurrentPriceColumn, shown.price, NumberShape::price(shown.pipLocation));
    rows.setNumber(item, Column::CommColumn, comm, NumberShape::money());
    rows.setNumber(item, Column::InterestColumn, interest, NumberShape::money());
    // Profit starts at 0; UpdateNetRow adds the position's profit afterward through profitChanged.
    rows.setNumber(item, Column::ProfitColumn, 0, NumberShape::money());
    // Total rows are bold from column 0 to the Profit column and join no group, so profitSum never
    // counts them.
    if (account == TotalRow) {
        for (int column = 0; column <= Column::ProfitColumn; ++column)
            rows.setBold(item, column, true);
    } else {
        entry.group = groupOf(symbol.name, side);
        m_accountRows[size_t(entry.group)].insert(id);
    }
    m_rows.insert(id, entry);
}

void CNetPos::UpdateNetColumn(qint32 symbolId, qint32 account)
{
    const auto lotsOf = [&](qint32 side) {
        const int item = find({symbolId, side, account});
        return item ? cellNumber(item, Column::AmountColumn) : 0.0;
    };
    const double buys = lotsOf(1);
    const double sells = lotsOf(-1);
    for (const qint32 side : {1, -1}) {
        const int item = find({symbolId, side, account});
        if (item == 0)
            continue;
        // For example, buys 5 and sells 2 give the Buy row an NH of 3 and leave the Sell row
        // blank; sells 5 and buys 2 give the Sell row −3. Equal lots leave both blank.
        const double larger = side == 1 ? buys - sells : sells - buys;
        // The side that holds more shows buys minus sells; the other shows nothing.
        if (larger > 0)
            list().setNumber(item, Column::NHColumn, plainShown(larger) * side, NumberShape::plain());
        else
            list().setText(item, Column::NHColumn, QString());
    }
}

void CNetPos::ProfitChanged(const std::optional<COSymbol> &symbol, qint32 side, double amount, qint32 account)
{
    const auto net = netSymbol(symbol);
    if (!net)
        return;
    profitChanged(*net, side, amount, account);
    // Only an account's change marks the total as stale; a call for the total row itself is
    // written or queued by profitChanged.
    if (account != TotalRow)
        TotalProfitStale(net->id, side, net->name);
}

// For an account row, the amount is added to its Profit. For the total row, the amount is ignored
// and the total is summed again from its group, at once or, while loading, in the next refresh.
void CNetPos::profitChanged(const NetSymbol &symbol, qint32 side, double amount, qint32 account)
{
    const int item = find({symbol.id, side, account});
    if (item == 0)
        return;
    if (account == TotalRow) {
        // While books load (the sessions after a login) the total row is written once, at the
        // end of the batch.
        if (list().loading())
            TotalProfitStale(symbol.id, side, symbol.name);
        else
            writeTotalProfit(item, symbol.name, side);
        return;
    }
    const double value = cellNumber(item, Column::ProfitColumn) + amount;
    list().setNumber(item, Column::ProfitColumn, value, NumberShape::money());
}

// Takes an account row out by adding the negative of each of its figures to that row and to the
// total. The row's lots become 0, so UpdateNetRow removes it, and the total loses that account's
// share.
void CNetPos::TakeOutAccountRow(int item)
{
    const auto handle = list().handle(item);
    const auto id = handle ? m_ids.constFind(*handle) : m_ids.cend();
    if (id == m_ids.cend() || id->account == TotalRow)
        return;
    // Any side text other than "Buy" counts as a sell.
    const double side = list().text(item, Column::SideColumn) == QLatin1String("Buy") ? 1 : -1;
    NetSymbol symbol{id->symbolId, list().text(item), std::nullopt};
    const double lots = cellNumber(item, Column::AmountColumn);
    const double price = cellNumber(item, Column::AvgPriceColumn);
    const double comm = cellNumber(item, Column::CommColumn);
    const double interest = cellNumber(item, Column::InterestColumn);
    const double profit = cellNumber(item, Column::ProfitColumn);
    const RowId taken = *id; // the entry may go with the row
    // No current price is passed, so the price cells keep what they show.
    addFigures(symbol, qint32(side), -lots, price, -comm, -interest, -profit, taken.account);
}

QList<int> CNetPos::AccountItems(qint32 account) const
{
    QList<int> items;
    // Account 0 and the total row's account give an empty list.
    if (account == 0 || account == TotalRow)
        return items;
    for (auto id = m_ids.cbegin(); id != m_ids.cend(); ++id) {
        if (id->account != account)
            continue;
        // Each handle is checked against the list and mapped back to the account, so stale entries
        // are left out; the positions are returned in ascending order.
        if (const int item = list().handlePosition(id.key()); item != 0 && RowAccount(item) == account)
            items << item;
    }
    std::sort(items.begin(), items.end());
    return items;
}

} // namespace marvane
