/*
 * Carries each piece of trading news from the sessions into the panes it touches, reaching every
 * pane through the Terminal and calling that pane's own routine. Most handlers are a single call.
 * Where one handler changes several panes, the Trade row changes before the close pane or net rows
 * that follow from it, and a replaced row is removed before it is added again. Close requests are
 * tracked between calls in the close pane's PendingCloseTickets, which closeRequestPending fills
 * and orderRejected reads. The const methods answer from the panes' rows, where a row position of
 * 0 means the row is absent.
 */
#include "terminal/app/pane_news.h"

#include "platform/numbers.h"
#include "terminal/app/pane_edits.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_close_pos.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/panes/frm_mw.h"
#include "terminal/panes/frm_net_trade.h"
#include "terminal/panes/frm_order.h"
#include "terminal/panes/frm_pending.h"
#include "terminal/panes/frm_trade.h"
#include "terminal/sessions/server_times.h"
#include "terminal/shell/row_keys.h"

#include <QColor>

namespace marvane {

namespace {

// Columns of the market-order pane's account list.
enum MarketOrderColumn { MarketAmountColumn = 1, MarketResultColumn = 2 };

} // namespace


// --- an account's rows as a whole: its book reloaded, its logout

void PaneNews::accountBookLoaded(qint32 account, const std::vector<orbiton::COOpenPosition> &book)
{
    // The Trade rows for the account are replaced first; the close pane is then only asked to
    // rebuild, once per book rather than once per position.
    m_terminal.frmTrade().ReloadPositions(account, book);
    // Once for the batch: a login of many accounts loads one book per account.
    m_terminal.frmClosePos().RebuildLater();
}

void PaneNews::accountPositionsDropped(qint32 account)
{
    // Only the Trade pane drops the account's rows here; the close pane is left as it is.
    m_terminal.frmTrade().RemoveAccount(account);
}

// --- prices and figures

void PaneNews::pricesMoved()
{
    // Any price move re-runs the entry-order pane's price check, whichever symbol moved.
    m_terminal.frmlimitorder().limitorderpricechange();
}

void PaneNews::symbolPriceChanged(const orbiton::COSymbol &symbol, const QString &quoteTime)
{
    // A symbol the market watch does not list is not shown anywhere yet.
    if (m_terminal.frmMW().PriceChanged(symbol, quoteTime))
        m_terminal.frmClosePos().SymbolPriceChanged(symbol);
}

void PaneNews::symbolHighLowChanged(const orbiton::COSymbol &symbol)
{
    m_terminal.frmMW().HighLowChanged(symbol);
}

void PaneNews::positionProfitChanged(qint32 account, const orbiton::COOpenPosition &position)
{
    // The net rows move by the difference the Trade row saw.
    const double newPL = position.FloatingProfitLoss();
    // PositionProfitChanged yields the profit the row showed before, or nothing when no Trade row
    // took the change; e.g. a row at 12.5 moving to 20 passes 12.5 and 20 to NetPos.
    if (const auto oldPL = m_terminal.frmTrade().PositionProfitChanged(position, newPL))
        m_terminal.NetPos().PositionProfitChanged(account, position, *oldPL, newPL);
}

// --- An account's session: its login, symbols, positions, pending orders and order answers

void PaneNews::waitingModeChanged(orbiton::WaitingModeEnum mode)
{
    frmlimitorder &entry = m_terminal.frmlimitorder();
    // Connecting and waiting disable the entry pane's submit button, normal mode enables
    // cmdlimiorderdis, and any other mode leaves both buttons as they are.
    switch (mode) {
    case orbiton::ConnectingMode:
    case orbiton::WaitingMode:
        entry.cmdsubmitlimiorder.setEnabled(false);
        break;
    case orbiton::NormalMode:
        entry.cmdlimiorderdis.setEnabled(true);
        break;
    default:
        break;
    }
}

// The market-order pane is enabled once an account's data is in; marketOrdersNonePlaced enables it
// the same way.
void PaneNews::accountDataLoaded() { m_terminal.frmorder().setEnabled(true); }

void PaneNews::accountTradingStarted(qint32 account)
{
    // The two order panes get the account with an empty symbol and 0; the close pane takes only
    // the account.
    m_terminal.frmorder().Add(account, QString(), 0);
    m_terminal.frmClosePos().Add(account);
    m_terminal.frmlimitorder().Add(account, QString(), 0);
}

void PaneNews::accountTradingEnded(qint32 account)
{
    // The account leaves the market-order pane, and the close pane's symbol-box click handler runs
    // again, as in accountRemoved.
    m_terminal.frmorder().Remove(account);
    m_terminal.frmClosePos().CloseSymbols_Click();
}

void PaneNews::accountOrdersDropped(qint32 account) { m_terminal.frmPending().removeClientinfo(account); }

void PaneNews::accountRemoved() { m_terminal.frmClosePos().CloseSymbols_Click(); }

void PaneNews::symbolLoaded(const orbiton::COSymbol &symbol, bool known)
{
    frmMW &watch = m_terminal.frmMW();
    frmorder &order = m_terminal.frmorder();
    frmlimitorder &entry = m_terminal.frmlimitorder();
    frmClosePos &closePane = m_terminal.frmClosePos();
    // handlePosition gives a nonzero row for a symbol the watch already lists; then only a known
    // symbol's row is redone and the symbol boxes are left alone, so a reload adds no duplicate
    // items.
    if (watch.lvmw.handlePosition(symbol.ID()) != 0) {
        if (known) {
            // Rebuilt with this session's values, at the end.
            watch.lvmw.remove(rowkeys::marketWatch(symbol.ID()));
            watch.addSymbolRow(symbol, FormatServerTime(m_terminal, symbol.LastQuteTime()));
        }
        return;
    }
    watch.addSymbolRow(symbol, FormatServerTime(m_terminal, symbol.LastQuteTime()));
    order.cbsymbols.addItem(symbol.Name());
    // The close pane's box takes the name only for a symbol not known before; the other two boxes
    // take it either way.
    if (!known)
        closePane.CloseSymbols.addItem(symbol.Name());
    entry.cblimitordersymbols.addItem(symbol.Name());
}

void PaneNews::symbolsLoaded()
{
    m_terminal.frmMW();
    QComboBox &orderBox = m_terminal.frmorder().cbsymbols;
    frmlimitorder &entry = m_terminal.frmlimitorder();
    m_terminal.frmClosePos();
    // Both boxes show their first item, as if it had been chosen.
    if (orderBox.count() > 0) {
        orderBox.setCurrentIndex(0);
        // Emitting activated runs the box's handler for a user's choice, which setCurrentIndex
        // alone does not emit.
        emit orderBox.activated(0);
    }
    if (entry.cblimitordersymbols.count() > 0) {
        entry.cblimitordersymbols.setCurrentIndex(0);
        // The entry box is told through SymbolShownByLoad instead of a signal.
        entry.SymbolShownByLoad();
    }
}

void PaneNews::marketWatchRelisted(const std::vector<orbiton::COSymbol> &symbols)
{
    frmMW &watch = m_terminal.frmMW();
    // The watch is emptied first, so it ends with exactly the given symbols in their order; the
    // symbol boxes are not touched.
    watch.lvmw.clear();
    for (const orbiton::COSymbol &symbol : symbols)
        watch.addSymbolRow(symbol, FormatServerTime(m_terminal, symbol.LastQuteTime()));
}

void PaneNews::positionOpened(const orbiton::COOpenPosition &pos, qint32 account)
{
    m_terminal.frmTrade().AddPosition(pos, account);
    m_terminal.frmClosePos().RebuildLater();
}

void PaneNews::positionUpdated(const orbiton::COOpenPosition &pos, qint32 account)
{
    frmTrade &trade = m_terminal.frmTrade();
    // An update replaces the Trade row by ticket, removed and then added with the new values;
    // unlike positionOpened, the close pane is not asked to rebuild.
    trade.RemovePosition(pos.Ticket(), account);
    trade.AddPosition(pos, account);
}

void PaneNews::positionDeleted(const orbiton::COOpenPosition &pos, qint32 account)
{
    m_terminal.frmTrade().RemovePosition(pos.Ticket(), account);
    frmClosePos &closePane = m_terminal.frmClosePos();
    // After the Trade row goes, the close pane runs Remove and its symbol box is enabled again.
    closePane.Remove();
    closePane.CloseSymbols.setEnabled(true);
}

void PaneNews::positionClosed(qint32 ticket, qint32 account)
{
    frmTrade &trade = m_terminal.frmTrade();
    trade.RemovePosition(ticket, account);
    // With the last Trade row gone, the select-all box is cleared so it is not left checked over
    // an empty list.
    if (trade.lvwOpenPos.count() == 0)
        trade.chkAll.setChecked(false);
}

// A liquidation only removes the Trade row, without the check-box step of positionClosed.
void PaneNews::positionLiquidated(qint32 ticket, qint32 account) { m_terminal.frmTrade().RemovePosition(ticket, account); }

void PaneNews::pendingOrderAdded(const orbiton::COOrder &order, qint32 account)
{
    m_terminal.frmPending().AddOrder(order, account);
}

void PaneNews::pendingOrderChanged(const orbiton::COOrder &order, qint32 account)
{
    frmPending &pending = m_terminal.frmPending();
    // The old row is found by order ID alone, so the order is re-added under whatever account this
    // call names.
    pending.Remove(order.OrderID());
    pending.AddOrder(order, account);
}

void PaneNews::pendingOrderGone(qint32 orderId) { m_terminal.frmPending().Removeorder(orderId); }

void PaneNews::pendingOrdersLoaded(const QList<orbiton::COOrder> &orders, qint32 account)
{
    frmPending &pending = m_terminal.frmPending();
    {
        // BulkLoad spans the removal and all additions and ends at the closing brace, before
        // Updateaccount runs on the finished rows.
        const ReportModel::BulkLoad load(pending.lvwPending);
        // The book replaces the account's rows: an order gone while the session was away goes.
        pending.removeClientinfo(account);
        for (const orbiton::COOrder &order : orders)
            pending.AddOrder(order, account);
    }
    pending.Updateaccount();
}

void PaneNews::pendingRequestAdded(qint32 orderId, qint32 account, const QString &typeCode,
                                   kestro::OperationTypeEnum side, double lots, const orbiton::COSymbol &symbol,
                                   double price, const QString &serverTime, qint32 ticket)
{
    // The request row is added with 0 in the two slots between price and server time.
    m_terminal.frmPending().Add(orderId, account, typeCode, side, lots, symbol, price, 0, 0, serverTime, ticket);
}

void PaneNews::marketOrderNoted(qint32 account, const QString &note, NoteTone tone)
{
    // Success and Plain map to the pane's matching tones; any other tone shows as Failure.
    const auto paneTone = tone == NoteTone::Success ? frmorder::NoteTone::Success
                          : tone == NoteTone::Plain ? frmorder::NoteTone::Plain
                                                    : frmorder::NoteTone::Failure;
    m_terminal.frmorder().addNote(note, account, paneTone);
}

void PaneNews::marketOrderResult(qint32 account, const QString &result)
{
    m_terminal.frmorder().UpdateResult(result, account);
}

// Acceptance only clears the amount box, through marketOrderAmountCleared.
void PaneNews::marketOrderAccepted() { marketOrderAmountCleared(); }

void PaneNews::marketOrderAmountCleared() { m_terminal.frmorder().txtammount.clear(); }

void PaneNews::marketOrderAnswered() { m_terminal.frmorder().Enableds(true); }

void PaneNews::closeRequestPending(qint32 orderId, qint32 ticket)
{
    frmClosePos &closePane = m_terminal.frmClosePos();
    // The ticket's row is marked pending; the key is the order ID as number text, the same form
    // orderRejected looks up.
    closePane.searchpos(ticket, QStringLiteral("Position in pending mode"));
    // A later pending answer for the same request replaces the ticket.
    closePane.PendingCloseTickets.insert(platform::numberText(qint64(orderId)), ticket);
}

void PaneNews::closeRequestRefused(qint32 ticket, const QString &note, bool listFree)
{
    frmClosePos &closePane = m_terminal.frmClosePos();
    // The note goes on the ticket's row; the symbol box is enabled only when the caller says the
    // list is free.
    closePane.searchpos(ticket, note);
    if (listFree)
        closePane.CloseSymbols.setEnabled(true);
}

void PaneNews::orderRejected(qint32 orderId)
{
    frmClosePos &closePane = m_terminal.frmClosePos();
    // Only orders recorded by closeRequestPending are found; the entry is erased before the row is
    // marked, so a second rejection for the same order returns early.
    const auto held = closePane.PendingCloseTickets.constFind(platform::numberText(qint64(orderId)));
    if (held == closePane.PendingCloseTickets.cend())
        return; // the refused order opened a position
    const qint32 ticket = *held;
    closePane.PendingCloseTickets.erase(held);
    closePane.searchpos(ticket, QStringLiteral("Closing has been rejected"));
    closePane.CloseSymbols.setEnabled(true);
}

void PaneNews::requoteEnded() { m_terminal.frmClosePos().CloseSymbols.setEnabled(true); }

void PaneNews::requoteOutcome(qint32 orderId, qint32 account, const QString &text)
{
    ReportModel &pending = m_terminal.frmPending().lvwPending;
    // Rows count from 1, so the search runs to count() inclusive and ends past it on no match;
    // e.g. with 3 rows and no order ID matching, row ends at 4 and nothing changes.
    int row = 1;
    while (row <= pending.count() && platform::leadingNumber(pending.text(row)) != orderId)
        ++row;
    if (row > pending.count())
        return;
    const QString type = pending.text(row, frmPending::TypeColumn);
    // Only Buy or Sell rows report to the market-order pane, and only on its checked rows of that
    // account; other types just lose their pending row.
    if (type == QLatin1String("Buy") || type == QLatin1String("Sell")) {
        ReportModel &accounts = m_terminal.frmorder().lvwConClients;
        for (int position = 1; position <= accounts.count(); ++position) {
            if (accounts.checked(position) && platform::leadingNumber(accounts.text(position)) == account)
                accounts.setText(position, MarketResultColumn, text);
        }
    }
    // The pending row is removed once the outcome is shown, whatever its type.
    pending.remove(row);
}

QString PaneNews::marketOrderSymbol() const { return m_terminal.frmorder().cbsymbols.currentText(); }

std::optional<QString> PaneNews::checkedMarketOrderAmount(qint32 account) const
{
    const ReportModel &rows = m_terminal.frmorder().lvwConClients;
    // position finds the account's row by its key and gives 0 when there is none.
    const int row = rows.position(rowkeys::marketOrderAccount(account));
    // An absent row and an unchecked one both give nullopt; marketOrderRowChecked keeps the two
    // apart.
    if (row == 0 || !rows.checked(row))
        return std::nullopt;
    return rows.text(row, MarketAmountColumn);
}

void PaneNews::marketOrdersNonePlaced() { m_terminal.frmorder().setEnabled(true); }

std::optional<bool> PaneNews::marketOrderRowChecked(qint32 account) const
{
    const ReportModel &rows = m_terminal.frmorder().lvwConClients;
    const int row = rows.position(rowkeys::marketOrderAccount(account));
    if (row == 0)
        return std::nullopt;
    return rows.checked(row);
}

void PaneNews::marketOrderCalled(qint32 account)
{
    ReportModel &rows = m_terminal.frmorder().lvwConClients;
    // The row is 0 when the account has no row, and then nothing is coloured; otherwise its result
    // cell turns red.
    if (const int row = rows.position(rowkeys::marketOrderAccount(account)))
        rows.setTextColor(row, MarketResultColumn, QColor(255, 0, 0));
}

void PaneNews::totalsLineChanged(const QString &text) { m_terminal.frmTrade().lbmSummaries.setText(text); }

// The pruning of the watch and of the order panes' symbol boxes is shared with other windows
// through PruneMarketWatch.
void PaneNews::symbolsWithdrawn() { PruneMarketWatch(m_terminal); }

// The watch's row for the symbol, 0 when it is not listed, read the same way symbolLoaded reads
// it.
int PaneNews::marketWatchRow(qint32 symbolId) const { return m_terminal.frmMW().lvmw.handlePosition(symbolId); }

void PaneNews::entryOrderNoted(qint32 account, const QString &note) { m_terminal.frmlimitorder().addNote(note, account); }

void PaneNews::tradingViewsEmptied()
{
    // The lists of pending orders, positions, net positions and entry accounts are emptied, then
    // the entry pane's cancel handler runs; the watch and symbol boxes are left for
    // orderEntryFormsEmptied.
    m_terminal.frmPending().lvwPending.clear();
    m_terminal.frmTrade().lvwOpenPos.clear();
    m_terminal.frmNetTrade().lvwNetPos.clear();
    m_terminal.frmClosePos().clearGrid();
    frmlimitorder &entry = m_terminal.frmlimitorder();
    entry.lvwConClients.clear();
    entry.cmdcancel_Click();
}

void PaneNews::orderEntryFormsEmptied()
{
    m_terminal.frmMW().lvmw.clear();
    frmorder &market = m_terminal.frmorder();
    market.cbsymbols.clear();
    market.txtammount.clear();
    frmlimitorder &entry = m_terminal.frmlimitorder();
    entry.cblimitordersymbols.clear();
    // The entry pane's four line edits and six condition labels are blanked along with the symbol
    // boxes.
    for (QLineEdit *box : {&entry.txtlimitorderammount, &entry.txtatprice, &entry.txtsl, &entry.txttp})
        box->clear();
    for (QLabel *label : {&entry.lblcondition, &entry.lblpricecondition, &entry.lblslchanged, &entry.lblslcondition,
                          &entry.lbltpchanged, &entry.lbltpcondition})
        label->clear();
    m_terminal.frmClosePos().CloseSymbols.clear();
}

void PaneNews::accountsWindowLoaded()
{
    // CBdis and CBlimitorderdis both go back to their first item.
    m_terminal.frmorder().CBdis.setCurrentIndex(0);
    m_terminal.frmlimitorder().CBlimitorderdis.setCurrentIndex(0);
}

void PaneNews::mainSymbolsListed(const QStringList &names)
{
    // Only the entry box is cleared before the names go in; the market-order and close boxes keep
    // their items and get each name appended.
    m_terminal.frmlimitorder().cblimitordersymbols.clear();
    for (const QString &name : names) {
        m_terminal.frmorder().cbsymbols.addItem(name);
        m_terminal.frmClosePos().CloseSymbols.addItem(name);
        m_terminal.frmlimitorder().cblimitordersymbols.addItem(name);
    }
}

void PaneNews::closePositionsAsked() { m_terminal.frmClosePos().setDisplayed(true); }

// --- the order panes' own routines and rows, as the accounts window asks for them

const ReportModel *PaneNews::orderPaneAccounts(qint16 paneCode) const
{
    // The accounts window names a pane by code; any code but the market and entry codes gives
    // nullptr.
    switch (paneCode) {
    case MarketOrderPaneCode: return &m_terminal.frmorder().lvwConClients;
    case EntryOrderPaneCode: return &m_terminal.frmlimitorder().lvwConClients;
    default: return nullptr;
    }
}

void PaneNews::checkEntryOrderFields() { m_terminal.frmlimitorder().textchanged(); }

void PaneNews::checkMarketOrderFields() { m_terminal.frmorder().ValidateData(); }

void PaneNews::showEntryOrderResult(orbiton::CallingResultsEnum code, const QString &rowKey, qint32 account)
{
    m_terminal.frmlimitorder().Result(code, rowKey, account);
}

void PaneNews::distributeMarketAmount(double amount, qint16 type, const std::optional<orbiton::COSymbol> &symbol)
{
    m_terminal.frmorder().Distribute(amount, type, symbol);
}

void PaneNews::setEntryPriceCondition(double price)
{
    // The price is shown as number text in the entry pane's price-condition label.
    m_terminal.frmlimitorder().lblpricecondition.setText(platform::numberText(price));
}

} // namespace marvane
