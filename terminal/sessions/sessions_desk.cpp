#include "terminal/sessions/sessions_desk.h"

#include "platform/numbers.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/account_closing.h"
#include "terminal/sessions/client_api_manager.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/general_lookups.h"
#include "terminal/sessions/general_messages.h"
#include "terminal/sessions/server_times.h"
#include "terminal/shell/accounts_list_columns.h"
#include "terminal/shell/row_keys.h"

namespace marvane {

const ReportModel &SessionsDesk::accountRows() const { return m_terminal.frmMain().lvwClients; }

int SessionsDesk::firstAccountRow(qint32 account) const
{
    frmMain &main = m_terminal.frmMain();
    const ReportModel &rows = main.lvwClients;
    const auto holds = [&](int row) { return rows.number(row, accountslist::AccountColumn) == double(account); };
    // The rows are the sessions' own: the first of the account's session rows is the one a
    // walk from the top would meet, found without the walk (a lookup for each new net row at a
    // login of many accounts would make it quadratic).
    int first = 0;
    for (const CClientAPIManager *session : main.Clients().SessionsOf(account)) {
        const int row = rows.handlePosition(session->key());
        if (row != 0 && (first == 0 || row < first) && holds(row))
            first = row;
    }
    if (first != 0)
        return first;
    for (int row = 1; row <= rows.count(); ++row) {
        if (holds(row))
            return row;
    }
    return 0;
}

void SessionsDesk::clearAccountNotes()
{
    ReportModel &rows = m_terminal.frmMain().lvwClients;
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
    return EntryOffsets{offsets.limit, offsets.stop};
}

void SessionsDesk::sendMarketOrders(kestro::OperationTypeEnum side)
{
    CClientAPIManagers &sessions = m_terminal.frmMain().Clients();
    if (side == kestro::BuyType)
        sessions.BuyFunction();
    else
        sessions.SellFunction();
}

void SessionsDesk::newEntryOrder(const QString &rowKey, qint32 account, kestro::OperationTypeEnum type,
                                 const QString &symbolName, const EntryOrder &order)
{
    frmMain &accounts = m_terminal.frmMain();
    CClientAPIManager *session = tradingSession(rowKey, account, QLatin1String("Unable to place entry order"));
    if (!session)
        return;
    const qint32 symbolID = session->GetIDByName(symbolName);
    const auto result =
        session->ClientAPIF().NewLimitOrder(type, symbolID, order.lots, order.price, order.sl, order.tp, QString(), QString());
    accounts.Result(result, rowKey, account);
}

void SessionsDesk::updateEntryOrder(const QString &rowKey, qint32 account, qint32 orderId, const EntryOrder &order)
{
    frmMain &accounts = m_terminal.frmMain();
    CClientAPIManager *session = tradingSession(rowKey, account, QLatin1String("Unable to change order #"), orderId);
    if (!session)
        return;
    const auto result = session->ClientAPIF().UpdateLimitOrder(orderId, order.lots, order.price, order.sl, order.tp,
                                                               QString(), QString());
    accounts.Result(result, rowKey, account);
}

void SessionsDesk::sltpOrder(const QString &rowKey, qint32 account, qint32 manageOrder, qint32 ticket,
                             const EntryOrder &order)
{
    frmMain &accounts = m_terminal.frmMain();
    CClientAPIManager *session =
        manageOrder != 0 ? tradingSession(rowKey, account, QLatin1String("Unable to change order #"), manageOrder)
                         : tradingSession(rowKey, account, QLatin1String("Unable to set S/L and T/P of position #"), ticket);
    if (!session)
        return;
    ClientApi &api = session->ClientAPIF();
    const auto result = manageOrder != 0 ? api.UpdateSLTPOrder(manageOrder, order.lots, order.sl, order.tp, QString())
                                         : api.NewSLTPOrder(ticket, order.lots, order.sl, order.tp, QString());
    accounts.Result(result, rowKey, account);
}

void SessionsDesk::closePosition(qint32 ticket, double amount, qint32 account)
{
    CloseManagedPosition(m_terminal, ticket, amount, account);
}

bool SessionsDesk::accountConnected(qint32 account) const
{
    return m_terminal.frmMain().Clients().TradingSession(account) != nullptr;
}

std::optional<QString> SessionsDesk::accountSessionRow(qint32 account) const
{
    const CClientAPIManager *session = m_terminal.frmMain().Clients().TradingSession(account);
    if (!session)
        return std::nullopt;
    return rowkeys::session(session->key());
}

void SessionsDesk::deletePendingOrder(const QString &rowKey, qint32 account, qint32 orderNumber, bool slTp)
{
    frmMain &accounts = m_terminal.frmMain();
    CClientAPIManager *session = tradingSession(rowKey, account, QLatin1String("Unable to cancel order #"), orderNumber);
    if (!session)
        return;
    const QString orders = platform::numberText(orderNumber);
    const auto result = slTp ? session->ClientAPIF().DeleteSLTPOrder(orders, QString())
                             : session->ClientAPIF().DeleteLimitOrder(orders, QString());
    accounts.Result(result, rowKey, account);
}

CClientAPIManager *SessionsDesk::tradingSession(const QString &rowKey, qint32 account, QLatin1String request,
                                                std::optional<qint32> number)
{
    CClientAPIManagers &sessions = m_terminal.frmMain().Clients();
    const auto own = rowKey.isEmpty() ? nullptr : sessions.Item(rowKey);
    CClientAPIManager *session = sessions.TradingSession(account, own.get());
    if (!session)
        SayAccountNotConnected(m_terminal, request + (number ? platform::numberText(*number) : QString()), account);
    return session;
}

void SessionsDesk::playSound(const QString &file) { PlaySound(m_terminal, file); }

} // namespace marvane
