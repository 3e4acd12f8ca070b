// The requests of the login and account-loading road and the status requests.

#include "client_api/protocol/client_server.h"

#include "client_api/protocol/request_parameters.h"
#include "trading/infrastructure/tokens_enum.h"

namespace orbiton {

using P = RequestParameters;

namespace {

// The four requests of an account selection send the client id with a sign place.
P accountSelection(qint32 ClientID, qint32 AccountID)
{
    P params;
    params.withSignPlace(ClientID).plain(AccountID);
    return params;
}

} // namespace

// Sends the login type, then the user; the answer raises VariablesRecieved and may hold as few as
// three values.
void CClientServer::GetVariables(const QString &LoginType, qint32 LoginUser)
{
    Request(kestro::GET_VARIABLES_TOKEN, P().text(LoginType).plain(LoginUser));
}

void CClientServer::GetPrivs(qint32 vLoginID, const QString &DealerOrClient)
{
    Request(kestro::GET_PRIVS_TOKEN, P().plain(vLoginID).text(DealerOrClient));
}

// The answer is rows, raised as SymbolsRecieved.
void CClientServer::GetAllSymbols(qint32 vLoginID, const QString &ClientOrBo, qint32 LoginUser)
{
    Request(kestro::GET_ALL_SYMBOLS_TOKEN, P().plain(vLoginID).text(ClientOrBo).plain(LoginUser));
}

// The answer is rows, raised as ClientsRecieved.
void CClientServer::GetClients(qint32 vFromClientID)
{
    Request(kestro::GET_CLIENTS_TOKEN, P().plain(vFromClientID));
}

void CClientServer::GetAccounts(qint32 vFromClientID)
{
    // Uses GET_ACCOUNTS2_TOKEN, whose rows come back as AccountsRecieved.
    Request(kestro::GET_ACCOUNTS2_TOKEN, P().plain(vFromClientID));
}

void CClientServer::StartMarket()
{
    // Sends no fields. A rows answer to START_MARKET_TOKEN is exempt from the mismatch fault in
    // MultiRowsResultsreceived, and a one-row answer raises nothing.
    Request(kestro::START_MARKET_TOKEN, P());
}

bool CClientServer::GetAccComplementData(qint32 ClientID, qint32 AccountID)
{
    Request(kestro::GET_ACCOUNT_COMPLEMENT_DATA_TOKEN, accountSelection(ClientID, AccountID));
    return false;
}

// A one-row answer raises SummariesResultReceived; an empty rows answer raises
// SummariesNoRowsReceived instead.
bool CClientServer::GetAccSummaries(qint32 ClientID, qint32 AccountID)
{
    Request(kestro::GET_SUMMARIES_TOKEN, accountSelection(ClientID, AccountID));
    return false;
}

bool CClientServer::GetOpenPositions(qint32 ClientID, qint32 AccountID)
{
    Request(kestro::GETOPENPOS_TOKEN, accountSelection(ClientID, AccountID));
    return false;
}

bool CClientServer::GetPendingOrders(qint32 ClientID, qint32 AccountID)
{
    Request(kestro::GET_PENDING_ORDERS_TOKEN, accountSelection(ClientID, AccountID));
    return false;
}

// The dates go out in the order AfterDate, LastXDays, FromDate, ToDate.
bool CClientServer::GetAccountHistory(qint32 v_client, qint32 v_account, const QString &FromDate,
                                      const QString &ToDate, const QString &AfterDate, const QString &LastXDays)
{
    // Both ids carry a sign place; the answer is rows raised as AccountHistoryRecieved.
    Request(kestro::GET_ACCOUNT_HISTORY_TOKEN, P().withSignPlace(v_client)
                                                   .withSignPlace(v_account)
                                                   .text(AfterDate)
                                                   .text(LastXDays)
                                                   .text(FromDate)
                                                   .text(ToDate));
    return false;
}

void CClientServer::GetAllDealers()
{
    // A fixed "-1" is the only field; the dealers come back as rows through DealersRecieved.
    Request(kestro::GET_ALL_DEALERS_TOKEN, P().text(QStringLiteral("-1")));
}

void CClientServer::GetFloatingStatus(qint32 vFromID)
{
    // Three empty texts and a fixed "1" follow the id only to fill places; rows come back as
    // FloatingStatusRecieved.
    Request(kestro::GET_FLOATING_STATUS_TOKEN,
            P().plain(vFromID).text(QString()).text(QString()).text(QString()).text(QStringLiteral("1")));
}

} // namespace orbiton
