// The load road of an API object: from the session's report that it is connected, through the
// variables, privileges, symbols, clients and accounts answers, to the first account's
// complement data ("all data loaded"), its positions and orders; and the two ways a session ends.

#include "client_api/facade/client_api.h"

#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "trading/infrastructure/global_var.h"

#include <QDebug>
#include <limits>

namespace orbiton {

namespace {

// A fault may quote what the server sent, a whole message long: the operator reads one line.
QString detailLine(const QString &text)
{
    constexpr qsizetype Longest = 200;
    return text.size() <= Longest ? text : text.left(Longest) + QStringLiteral("...");
}

} // namespace

void COrbitonClientAPI::connectLoadRoad()
{
    CDataClient &dc = *m_oClient;
    follow(dc.WaitingMode, [this](qdc::WaitingModeEnum mode) { WaitingMode.raise(mode); });
    follow(dc.InvalidUsernamePassword, [this] { InvalidUsernamePassword.raise(); });
    follow(dc.State, [this](bool connected) { m_oClient_State(connected); });
    follow(dc.VariablesRecieved, [this](const QString &globals, const QString &lastTick, const QString &versions,
                                        double gmt, qint16 step, qint32 firstWL, bool readOnly) {
        m_oClient_VariablesRecieved(globals, lastTick, versions, gmt, step, firstWL, readOnly);
    });
    follow(dc.PrivsRecieved, [this](const QString &privs, qint32 tree) { m_oClient_PrivsRecieved(privs, tree); });
    follow(dc.SymbolsRecieved, [this](bool noRows, const qdc::ResultRows &rows, qint32 results, qint16 params) {
        m_oClient_SymbolsRecieved(noRows, rows, results, params);
    });
    follow(dc.ClientsRecieved, [this](bool noRows, const qdc::ResultRows &rows, qint32 results, qint16 params) {
        m_oAccountsManager->ClientsRecieved(noRows, rows, results, params);
    });
    follow(dc.AccountsRecieved, [this](bool noRows, const qdc::ResultRows &rows, qint32 results, qint16 params) {
        m_oClient_AccountsRecieved(noRows, rows, results, params);
    });
    follow(dc.CompDataReceived, [this](qint32 ret, qint32 client, qint32 account, double margin, const QString &date,
                                       bool checked, bool liquidated, const QString &params) {
        m_oClient_CompDataReceived(ret, client, account, margin, date, checked, liquidated, params);
    });
    follow(dc.SummariesResultReceived, [this](qint16 result, double comm, double interest, double margin,
                                              double profit, double deposit, double credit, double prvMargin) {
        m_oAccountsManager->SummariesResultReceived(result, comm, interest, margin, profit, deposit, credit,
                                                    prvMargin);
    });
    // Straight from the request object: the data client's events stay the interface's own.
    follow(dc.ClientServer->SummariesNoRowsReceived, [this] { m_oAccountsManager->SummariesNoRowsReceived(); });
    follow(dc.OpenPositionsRecieved, [this](bool noRows, const qdc::ResultRows &rows, qint32, qint16) {
        m_oClient_OpenPositionsRecieved(noRows, rows);
    });
    follow(dc.PendingOrdersRecieved, [this](bool noRows, const qdc::ResultRows &rows, qint32, qint16) {
        m_oClient_PendingOrdersRecieved(noRows, rows);
    });
    follow(dc.SessionDisconnected, [this] { m_oClient_SessionDisconnected(); });
    follow(dc.DisconnectBadMsg, [this](const QString &why) {
        QString reason = QStringLiteral("Message refused");
        QString detail = detailLine(why);
        SessionDropped.raise(reason, detail);
    });
}

void COrbitonClientAPI::m_oClient_State(bool IsConnected)
{
    if (IsConnected) {
        StartLoadTimeout();
        m_oClient->ClientServer->GetVariables(m_oClient->LoginType(), m_oClient->LoginUser());
        m_oClient->ClientServer->GetPrivs(m_oClient->LoginUser(), QStringLiteral("CLIENT"));
    } else {
        ResetOnDisconnect();
    }
    ConnectionState.raise(IsConnected);
}

void COrbitonClientAPI::m_oClient_VariablesRecieved(const QString &Globals, const QString &LastTickTime,
                                                    const QString &Versions, double GMTOffset, qint16 GWPricesStep,
                                                    qint32 FirstWL, bool ReadOnlyLogin)
{
    m_oAccountsManager->VariablesRecieved(*m_oGlobalVar, Globals, LastTickTime, Versions, Release(), Version(),
                                          Patch(), GMTOffset, GWPricesStep, FirstWL, ReadOnlyLogin);
    // A refused gate or a short globals text leaves the server's time-out at 0, which the
    // session would read as "no reply time-out" for every request: it keeps its own then.
    if (m_oGlobalVar->ClientTimeoutTimer() > 0)
        m_oClient->SetClientTimeoutTimer(m_oGlobalVar->ClientTimeoutTimer());
    // The rest of the load runs under the server's time-out. An account's first login learns
    // that time-out only here: the timer starts now if it could not at the connection.
    if (!m_bAllDataLoaded && m_oClient->LogedOn())
        StartLoadTimeout();
}

void COrbitonClientAPI::m_oClient_PrivsRecieved(const QString &vPrivs, qint32)
{
    // The tree the user sees is the login user's own, whatever the answer names.
    m_oAccountsManager->PrivsRecieved(vPrivs, m_oClient->LoginUser(), QStringLiteral("CLIENT"));
}

void COrbitonClientAPI::m_oClient_SymbolsRecieved(bool NoRows, const qdc::ResultRows &DataArray, qint32 Results,
                                                  qint16 Parameters)
{
    m_oAccountsManager->SymbolsRecieved(NoRows, DataArray, Results, Parameters);
    m_bSymbolsReceived = true;
}

void COrbitonClientAPI::m_oClient_AccountsRecieved(bool NoRows, const qdc::ResultRows &DataArray, qint32 Results,
                                                   qint16 Parameters)
{
    if (Results != 0) {
        m_oAccountsManager->AccountsRecieved(NoRows, DataArray, Results, Parameters);
        return;
    }
    // Disconnected first: the user is told about a session that has already ended.
    Disconnect();
    m_runtime.notify(QStringLiteral("Could not login without any account"), QString());
}

void COrbitonClientAPI::m_oClient_CompDataReceived(qint32 Ret, qint32 ClientID, qint32 AccountID,
                                                   double AccInitMargin, const QString &OpenDate, bool AccChecked,
                                                   bool AccLiquidated, const QString &Params)
{
    m_oAccountsManager->CompDataResultReceived(Ret, ClientID, AccountID, AccInitMargin, OpenDate, AccChecked,
                                               AccLiquidated, Params);
    if (m_bAllDataLoaded)
        return;
    m_bAllDataLoaded = true;
    m_loadTimeout->setEnabled(false);
    SymbolsLoaded.raise();
    AllDataAreLoaded.raise();
}

void COrbitonClientAPI::m_oClient_OpenPositionsRecieved(bool NoRows, const qdc::ResultRows &DataArray)
{
    m_oAccountsManager->OpenPositionsReceived(NoRows, DataArray);
    OpenPositionsLoaded.raise();
}

void COrbitonClientAPI::m_oClient_PendingOrdersRecieved(bool NoRows, const qdc::ResultRows &DataArray)
{
    m_oAccountsManager->PendingOrdersReceived(NoRows, DataArray);
    PendingOrdersLoaded.raise();
}

void COrbitonClientAPI::m_oClient_SessionDisconnected()
{
    m_bAllDataLoaded = false;
    SessionDisconnected.raise();
}

void COrbitonClientAPI::ResetOnDisconnect()
{
    m_loadTimeout->setEnabled(false);
    m_oAccountsManager->Reset();
    m_bAllDataLoaded = false;
}

void COrbitonClientAPI::StartLoadTimeout()
{
    const qint64 msecs = qint64(m_oClient->ClientTimeoutTimer()) * 1000;
    m_loadTimeout->setEnabled(false);
    if (msecs <= 0 || msecs > std::numeric_limits<int>::max())
        return;
    m_loadTimeout->setInterval(int(msecs));
    m_loadTimeout->setEnabled(true);
}

void COrbitonClientAPI::OnLoadTimeout()
{
    m_loadTimeout->setEnabled(false);
    if (m_bAllDataLoaded)
        return;
    const qint32 seconds = m_oClient->ClientTimeoutTimer();
    qWarning("The load from %s did not complete within %d s: logging in again",
             qUtf8Printable(m_oClient->ServerAddress()), seconds);
    m_oClient->Disconnect(true);
    QString reason = QStringLiteral("Load timed out");
    QString detail = QStringLiteral("the load did not complete within %1 s").arg(seconds);
    SessionDropped.raise(reason, detail);
}

} // namespace orbiton
