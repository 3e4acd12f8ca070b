/*
 * Connects the accounts desk to the terminal's sessions, reading frmMain's accounts list
 * (lvwClients) and its CClientAPIManagers. Each trading request takes one path. tradingSession
 * finds a session for the account or records a NotConnected refusal, and only then is the
 * ClientApi call made. answered then passes the result to RequestCalled and to the row's result
 * cell through frmMain::Result. Symbol lookups return the first match in the order of the
 * sessions' Children.
 */
#include "terminal/sessions/sessions_desk.h"

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/account_closing.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_lookups.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/sessions/request_refusals.h"
#include "terminal/sessions/server_times.h"
#include "terminal/shell/accounts_list_columns.h"
#include "terminal/shell/row_keys.h"

namespace marvane {

const ReportModel &SessionsDesk::accountRows() const { return m_terminal.frmMain().lvwClients; }

int SessionsDesk::firstAccountRow(qint32 account) const
{
    frmMain &main = m_terminal.frmMain();
    const ReportModel &rows = main.lvwClients;
    // The cell is read as a number and compared as a double with the account.
    const auto holds = [&](int row) { return rows.number(row, accountslist::AccountColumn) == double(account); };
    // The rows are the sessions' own: the first of the account's session rows is the one a
    // walk from the top would meet, found without the walk (a lookup for each new net row at a
    // login of many accounts would make it quadratic).
    int first = 0;
    // Only rows of this account's sessions are candidates; of those that hold the account, the
    // lowest row number wins.
    for (const CClientAPIManager *session : main.Clients().SessionsOf(account)) {
        const int row = rows.handlePosition(session->key());
        // Row 0 means the session has no row. The holds check skips a session row whose account
        // cell shows another account.
        if (row != 0 && (first == 0 || row < first) && holds(row))
            first = row;
    }
    if (first != 0)
        return first;
    // Falls back to a walk over rows 1 to count when no session row matched, for example a row
    // with no session behind it.
    for (int row = 1; row <= rows.count(); ++row) {
        if (holds(row))
            return row;
    }
    return 0;
}

void SessionsDesk::clearAccountNotes()
{
    ReportModel &rows = m_terminal.frmMain().lvwClients;
    // Empties the notes cell of every row and leaves all other cells as they are.
    for (int row = 1; row <= rows.count(); ++row)
        rows.setText(row, accountslist::NotesColumn, QString());
}

ServerClock SessionsDesk::serverClock() const { return marvane::serverClock(m_terminal); }

std::optional<orbiton::COSymbol> SessionsDesk::terminalSymbol(const QString &name) const
{
    return GetSymbolByName(m_terminal, name);
}

std::optional<orbiton::COSymbol> SessionsDesk::sessionSymbol(qint32 symbolId) const
{
    for (const auto &session : m_terminal.frmMain().Clients().Children()) {
        // The first session that knows the ID wins, so with duplicate IDs across sessions the
        // earlier child's symbol is returned.
        if (auto symbol = session->CLAPICLASS().SymbolByID(symbolId))
            return symbol;
    }
    return std::nullopt;
}

std::optional<orbiton::COSymbol> SessionsDesk::sessionSymbol(const QString &name) const
{
    for (const auto &session : m_terminal.frmMain().Clients().Children()) {
        if (auto symbol = session->CLAPICLASS().SymbolByName(name))
            return symbol;
    }
    return std::nullopt;
}

AccountFigures SessionsDesk::accountFigures(qint32 account) const { return distributionFigures(m_terminal, account); }

bool SessionsDesk::symbolVisible(const QString &symbolName, const QString &account) const
{
    return m_terminal.frmMain().Clients().Check_Visibility(symbolName, account);
}

bool SessionsDesk::anyAccountSees(const ReportModel &accounts, const QString &symbolName) const
{
    return m_terminal.frmMain().anyAccountSees(accounts, symbolName);
}

AccountsDesk::EntryOffsets SessionsDesk::entryOffsets(qint32 symbolId) const
{
    const CClientAPIManagers::EntryOffsets offsets = m_terminal.frmMain().Clients().Entry_Offsets(symbolId);
    // Only the limit and stop offsets are carried over into the desk's own type.
    return EntryOffsets{offsets.limit, offsets.stop};
}

void SessionsDesk::sendMarketOrders(kestro::OperationTypeEnum side)
{
    CClientAPIManagers &sessions = m_terminal.frmMain().Clients();
    // Any side other than BuyType sends sells.
    if (side == kestro::BuyType)
        sessions.BuyFunction();
    else
        sessions.SellFunction();
}

namespace {

using Request = RequestRefusals::Request;

} // namespace

void SessionsDesk::newEntryOrder(const QString &rowKey, qint32 account, kestro::OperationTypeEnum type,
                                 const QString &symbolName, const EntryOrder &order)
{
    // On no session the refusal is already recorded by tradingSession, and nothing is sent.
    CClientAPIManager *session = tradingSession(account, Request::PlaceEntryOrder);
    if (!session)
        return;
    // The symbol ID comes from the chosen session itself, because another session may number
    // symbols differently.
    const qint32 symbolID = session->GetIDByName(symbolName);
    const auto result =
        session->ClientAPIF().NewLimitOrder(type, symbolID, order.lots, order.price, order.sl, order.tp, QString(), QString());
    answered(*session, result, rowKey, account, Request::PlaceEntryOrder);
}

void SessionsDesk::updateEntryOrder(const QString &rowKey, qint32 account, qint32 orderId, const EntryOrder &order)
{
    // KnowsOrder restricts the choice to a session whose API knows this order, so the change goes
    // where the order lives.
    CClientAPIManager *session = tradingSession(account, Request::ChangeOrder, orderId,
                                                CClientAPIManagers::KnowsOrder(orderId));
    if (!session)
        return;
    const auto result = session->ClientAPIF().UpdateLimitOrder(orderId, order.lots, order.price, order.sl, order.tp,
                                                               QString(), QString());
    answered(*session, result, rowKey, account, Request::ChangeOrder, orderId);
}

void SessionsDesk::sltpOrder(const QString &rowKey, qint32 account, qint32 manageOrder, qint32 ticket,
                             const EntryOrder &order)
{
    // A nonzero manageOrder changes the stop-loss/take-profit order that already exists; zero
    // places a new one on the position ticket. The session is chosen by which of the two it knows.
    CClientAPIManager *session =
        manageOrder != 0
            ? tradingSession(account, Request::ChangeOrder, manageOrder,
                             CClientAPIManagers::KnowsOrder(manageOrder))
            : tradingSession(account, Request::SetSlTp, ticket,
                             CClientAPIManagers::KnowsPosition(ticket));
    if (!session)
        return;
    ClientApi &api = session->ClientAPIF();
    const auto result = manageOrder != 0 ? api.UpdateSLTPOrder(manageOrder, order.lots, order.sl, order.tp, QString())
                                         : api.NewSLTPOrder(ticket, order.lots, order.sl, order.tp, QString());
    // The answer is recorded under the same request and number that chose the session, so a
    // refusal names the order or the ticket.
    if (manageOrder != 0)
        answered(*session, result, rowKey, account, Request::ChangeOrder, manageOrder);
    else
        answered(*session, result, rowKey, account, Request::SetSlTp, ticket);
}

void SessionsDesk::closePosition(qint32 ticket, double amount, qint32 account)
{
    CloseManagedPosition(m_terminal, ticket, amount, account);
}

void SessionsDesk::notSent(EntryRequest request, qint32 account, qint32 number)
{
    // Records a refusal for a request that was never sent. Any request other than ChangeOrder is
    // recorded as SetSlTp.
    m_terminal.frmMain().Clients().Refusals().refuse(
        {request == EntryRequest::ChangeOrder ? Request::ChangeOrder : Request::SetSlTp, number, account,
         RequestRefusals::Reason::NotConnected, {}});
}

bool SessionsDesk::accountConnected(qint32 account) const
{
    // Called without a knows filter, so any trading session of the account counts as connected.
    return m_terminal.frmMain().Clients().TradingSession(account) != nullptr;
}

std::optional<QString> SessionsDesk::accountEntryRow(qint32 account) const
{
    // The entry pane gets a row key only for an account that is connected.
    if (!accountConnected(account))
        return std::nullopt;
    return rowkeys::entryOrderAccount(account);
}

void SessionsDesk::deletePendingOrder(const QString &rowKey, qint32 account, qint32 orderNumber, bool slTp)
{
    CClientAPIManager *session = tradingSession(account, Request::CancelOrder, orderNumber,
                                                CClientAPIManagers::KnowsOrder(orderNumber));
    if (!session)
        return;
    // The delete calls take the order number as text.
    const QString orders = platform::numberText(orderNumber);
    const auto result = slTp ? session->ClientAPIF().DeleteSLTPOrder(orders, QString())
                             : session->ClientAPIF().DeleteLimitOrder(orders, QString());
    answered(*session, result, rowKey, account, Request::CancelOrder, orderNumber);
}

CClientAPIManager *SessionsDesk::tradingSession(qint32 account, RequestRefusals::Request request,
                                                std::optional<qint32> number,
                                                const std::function<bool(const ClientApi &)> &knows)
{
    CClientAPIManagers &sessions = m_terminal.frmMain().Clients();
    // The refusal carries the order or ticket number only when the caller gave one.
    CClientAPIManager *session = sessions.TradingSession(account, knows);
    if (!session)
        sessions.Refusals().refuse({request, number, account, RequestRefusals::Reason::NotConnected, {}});
    return session;
}

void SessionsDesk::answered(CClientAPIManager &session, orbiton::CallingResultsEnum result, const QString &rowKey,
                            qint32 account, RequestRefusals::Request request, std::optional<qint32> number)
{
    // A refusal is journalled under the account and told in the click's message; the entry
    // pane's row shows the answer in its cell.
    RequestCalled(m_terminal.frmMain().Clients(), session, result,
                  {request, number, account, RequestRefusals::Reason::Refused, {}});
    // The row's cell is updated after RequestCalled for every result, not only refusals.
    m_terminal.frmMain().Result(result, rowKey, account);
}

// Passes the sound file to PlaySound with the terminal.
void SessionsDesk::playSound(const QString &file) { PlaySound(m_terminal, file); }

} // namespace marvane
