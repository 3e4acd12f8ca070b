// CNetPos: the net figures per symbol, side and account, kept in the Net Trade pane's list.

#include "platform/numbers.h"
#include "terminal/app/frm_mdi_new.h"
#include "terminal/app/shell.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/shell/row_keys.h"
#include "terminal/shell/shell_ids.h"

#include <limits>
#include <utility>

namespace marvane {

namespace {

using Column = frmNetTrade::Column;
constexpr int AccountsUserColumn = 1;
constexpr int AccountsAccountColumn = 3;

// A cell's money text read back and rounded to two decimals, as the cell would show it.
double roundedMoney(double value) { return platform::roundHalfAwayFromZero(value, 2); }
double roundTo8(double value) { return platform::roundHalfAwayFromZero(value, 8); }

QString groupKey(const QString &symbolName, const QString &side) { return symbolName + QLatin1Char('\n') + side; }

} // namespace

const QString CNetPos::TotalAccount = QStringLiteral("Total(All Clients)");

CNetPos::CNetPos(Terminal &terminal) : PaneSwitch(terminal, shellid::NetTradePane) {}

CNetPos::~CNetPos()
{
    if (!m_staleTotals.isEmpty())
        terminal().refresh().withdraw(this);
}

void CNetPos::TotalProfitStale(qint32 symbolId, qint32 side, const QString &symbolName)
{
    if (m_staleTotals.isEmpty())
        terminal().refresh().requestFirst(this);
    m_staleTotals.insert({symbolId, side}, symbolName);
}

void CNetPos::flushChanges()
{
    const auto stale = std::exchange(m_staleTotals, {});
    for (auto it = stale.cbegin(); it != stale.cend(); ++it) {
        const auto [symbolId, side] = it.key();
        const int item = find({symbolId, side, TotalRow});
        if (item == 0)
            continue;
        list().setText(item, Column::ProfitColumn,
                       terminal().StringValues().ToCurrencyVal(caluclate_profit(it.value(), sideText(side)), true));
    }
}

void CNetPos::setDisplayed(bool value)
{
    PaneSwitch::setDisplayed(value);
    terminal().mainWindow().shell().ApplyDisplayed(shellid::NetTradePane, value);
}

ReportModel &CNetPos::list() const { return terminal().frmNetTrade().lvwNetPos; }

QString CNetPos::sideText(qint32 side) { return side == 1 ? QStringLiteral("Buy") : QStringLiteral("Sell"); }

QString CNetPos::RowId::tag() const
{
    return QStringLiteral("%1|%2|%3").arg(symbolId).arg(side).arg(account);
}

std::optional<CNetPos::RowId> CNetPos::RowId::fromTag(const QString &tag)
{
    const QStringList parts = tag.split(QLatin1Char('|'));
    if (parts.size() != 3)
        return std::nullopt;
    bool ok[3] = {};
    RowId id{parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2])};
    if (!ok[0] || !ok[1] || !ok[2])
        return std::nullopt;
    return id;
}

std::optional<CNetPos::NetSymbol> CNetPos::netSymbol(const std::optional<COSymbol> &symbol)
{
    if (!symbol)
        return std::nullopt;
    return NetSymbol{symbol->ID(), symbol->Name(), symbol};
}

int CNetPos::find(const RowId &id) const
{
    const auto found = m_keys.constFind(id);
    if (found == m_keys.cend())
        return 0;
    const int item = list().position(found.value());
    if (item != 0)
        return item;
    m_owners.remove(found.value()); // the row went another way (the views' reset)
    m_keys.erase(found);
    return 0;
}

double CNetPos::cellNumber(int item, int column) const
{
    return terminal().LocalSettings().StringToNumber(list().text(item, column));
}

int CNetPos::NetPositionListItem(const std::optional<COSymbol> &symbol, qint32 side, qint32 account) const
{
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

void CNetPos::removeRow(const RowId &id)
{
    const int item = find(id);
    if (item == 0)
        return;
    if (id.account != TotalRow) {
        auto group = m_accountRows.find(groupKey(list().text(item), list().text(item, Column::SideColumn)));
        if (group != m_accountRows.end()) {
            group->remove(id);
            if (group->isEmpty())
                m_accountRows.erase(group);
        }
    }
    m_owners.remove(m_keys.take(id));
    list().remove(item);
}

double CNetPos::NetLots(const std::optional<COSymbol> &symbol, qint32 side, qint32 account) const
{
    const int item = NetPositionListItem(symbol, side, account);
    return item ? cellNumber(item, Column::AmountColumn) : 0;
}

QString CNetPos::symbolname(int item) const { return item ? list().text(item) : QString(); }

QString CNetPos::ListOperationType(int item) const { return item ? list().text(item, Column::SideColumn) : QString(); }

QString CNetPos::getname(qint32 account) const
{
    const ReportModel &accounts = terminal().frmMain().lvwClients;
    const QString number = platform::numberText(account);
    const auto named = [&](int row) {
        return number + QLatin1Char('(') + accounts.text(row, AccountsUserColumn) + QLatin1Char(')');
    };
    // The rows are the sessions' own: the first of the account's session rows is the one a
    // walk from the top would meet, found without the walk (a new net row at a login of many
    // accounts would make it quadratic).
    int first = 0;
    for (const CClientAPIManager *session : terminal().frmMain().Clients().SessionsOf(account)) {
        const int row = accounts.position(rowkeys::session(session->key()));
        if (row != 0 && (first == 0 || row < first) && accounts.text(row, AccountsAccountColumn) == number)
            first = row;
    }
    if (first != 0)
        return named(first);
    for (int row = 1; row <= accounts.count(); ++row) {
        if (accounts.text(row, AccountsAccountColumn) == number)
            return named(row);
    }
    return {};
}

qint32 CNetPos::RowAccount(int item) const
{
    const QString text = list().text(item, Column::AccountColumn);
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const double number = terminal().LocalSettings().StringToNumber(open < 0 ? text : text.left(open));
    return number >= std::numeric_limits<qint32>::min() && number <= std::numeric_limits<qint32>::max() ? platform::roundToInt32(number) : 0;
}

double CNetPos::caluclate_profit(const QString &symbolName, const QString &side) const
{
    const auto group = m_accountRows.find(groupKey(symbolName, side));
    if (group == m_accountRows.end())
        return 0;
    double sum = 0;
    for (auto id = group->begin(); id != group->end();) {
        const int item = find(*id);
        if (item == 0) {
            id = group->erase(id); // gone with the views' reset
            continue;
        }
        // The group holds the account rows of that name and side; one without Account text
        // is left out, and a Profit/Loss text that does not read as a number counts as 0.
        if (!list().text(item, Column::AccountColumn).isEmpty())
            sum += m_stringValues.StringToNumber2(list().text(item, Column::ProfitColumn), QStringLiteral("."),
                                                  QStringLiteral(","));
        ++id;
    }
    return sum;
}

void CNetPos::PositionAdded(const std::optional<COSymbol> &symbol, qint32 side, double lots, double price, double comm,
                            double interest, double profit, qint32 account)
{
    const auto net = netSymbol(symbol);
    if (net)
        addFigures(*net, side, lots, price, comm, interest, profit, account);
}

void CNetPos::addFigures(const NetSymbol &symbol, qint32 side, double lots, double price, double comm,
                         double interest, double profit, qint32 account)
{
    UpdateNetRow(symbol, side, lots, price, comm, interest, profit, account);
    UpdateNetRow(symbol, side, lots, price, comm, interest, profit, TotalRow);
}

bool CNetPos::UpdateNetRow(const NetSymbol &symbol, qint32 side, double lots, double price, double comm,
                           double interest, double profit, qint32 account)
{
    const RowId id{symbol.id, side, account};
    const double p = roundedMoney(profit);
    int item = find(id);
    if (item == 0) {
        AddNetRow(symbol, lots, side, price, comm, interest, account);
    } else {
        ReportModel &rows = list();
        const double L = cellNumber(item, Column::AmountColumn);
        const double A = cellNumber(item, Column::AvgPriceColumn);
        const double C = roundedMoney(cellNumber(item, Column::CommColumn));
        const double I = roundedMoney(cellNumber(item, Column::InterestColumn));
        const QString amount = platform::numberText(L + lots);
        rows.setText(item, Column::AmountColumn, amount);
        if (platform::leadingNumber(platform::numberText(lots)) + platform::leadingNumber(platform::numberText(L)) > 0)
            rows.setText(item, Column::AvgPriceColumn, platform::numberText(roundTo8((lots * price + L * A) / (L + lots))));
        rows.setText(item, Column::CommColumn, m_stringValues.ToCurrencyVal(C + comm, true));
        rows.setText(item, Column::InterestColumn, m_stringValues.ToCurrencyVal(I + interest, true));
        if (platform::leadingNumber(amount) == 0) {
            removeRow(id);
            // The other side's NH no longer nets against this row.
            UpdateNetColumn(symbol.id, account);
            return false;
        }
    }
    UpdateNetColumn(symbol.id, account);
    if (find(id) == 0)
        return false;
    profitChanged(symbol, side, p, account);
    return true;
}

void CNetPos::AddNetRow(const NetSymbol &symbol, double lots, qint32 side, double price, double comm, double interest,
                        qint32 account)
{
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
        key = QStringLiteral("To") + id.tag();
        item = rows.add(key, symbol.name);
        if (item == 0)
            return;
    }
    rows.setTag(item, id.tag());
    // Kept in the list's own letter-case-free form, so that looking it up copies nothing.
    const QString lookup = key.toCaseFolded();
    if (const auto former = m_owners.constFind(lookup); former != m_owners.cend())
        m_keys.remove(former.value());
    m_keys.insert(id, lookup);
    m_owners.insert(lookup, id);
    rows.setText(item, Column::AccountColumn, accountText);
    rows.setText(item, Column::AmountColumn, platform::numberText(lots));
    rows.setText(item, Column::SideColumn, sideText(side));
    rows.setText(item, Column::AvgPriceColumn, platform::numberText(roundTo8(price)));
    rows.setText(item, Column::CurrentPriceColumn,
                 symbol.view->FormatPrice(symbol.view->Price(kestro::OperationTypeEnum(-side))));
    rows.setText(item, Column::CommColumn, m_stringValues.ToCurrencyVal(comm, true));
    rows.setText(item, Column::InterestColumn, m_stringValues.ToCurrencyVal(interest, true));
    rows.setText(item, Column::ProfitColumn, QStringLiteral("0"));
    if (account == TotalRow) {
        for (int column = 0; column <= Column::ProfitColumn; ++column)
            rows.setBold(item, column, true);
    } else {
        m_accountRows[groupKey(symbol.name, sideText(side))].insert(id);
    }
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
        const double larger = side == 1 ? buys - sells : sells - buys;
        // The side that holds more shows buys minus sells; the other shows nothing.
        const QString text = larger > 0 ? platform::numberText(platform::leadingNumber(platform::numberText(larger)) * side)
                                        : QString();
        list().setText(item, Column::NHColumn, text);
    }
}

void CNetPos::ProfitChanged(const std::optional<COSymbol> &symbol, qint32 side, double amount, qint32 account)
{
    if (const auto net = netSymbol(symbol))
        profitChanged(*net, side, amount, account);
}

void CNetPos::profitChanged(const NetSymbol &symbol, qint32 side, double amount, qint32 account)
{
    const int item = find({symbol.id, side, account});
    if (item == 0)
        return;
    double value = 0;
    if (account == TotalRow) {
        // While books load (the sessions after a login) the total row is summed once, at the
        // end of the batch: each sum walks every account row of its symbol and side.
        if (list().loading()) {
            TotalProfitStale(symbol.id, side, symbol.name);
            return;
        }
        value = caluclate_profit(symbol.name, sideText(side));
    } else {
        value = m_stringValues.StringToNumber2(list().text(item, Column::ProfitColumn), QStringLiteral("."),
                                               QStringLiteral(",")) +
                amount;
    }
    list().setText(item, Column::ProfitColumn, m_stringValues.ToCurrencyVal(value, true));
}

void CNetPos::TakeOutAccountRow(int item)
{
    const auto id = RowId::fromTag(list().tag(item));
    if (!id || id->account == TotalRow)
        return;
    const double side = list().text(item, Column::SideColumn) == QLatin1String("Buy") ? 1 : -1;
    NetSymbol symbol{id->symbolId, list().text(item), std::nullopt};
    const double lots = cellNumber(item, Column::AmountColumn);
    const double price = cellNumber(item, Column::AvgPriceColumn);
    const double comm = cellNumber(item, Column::CommColumn);
    const double interest = cellNumber(item, Column::InterestColumn);
    const double profit = m_stringValues.StringToNumber2(list().text(item, Column::ProfitColumn), QStringLiteral("."),
                                                         QStringLiteral(","));
    addFigures(symbol, qint32(side), -lots, price, -comm, -interest, -profit, id->account);
}

} // namespace marvane
