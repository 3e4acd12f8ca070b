// What the accounts manager answers about the loaded book: symbols in the client flavour (the
// selected client's parameters) and the back-office flavour (the whole list through the one
// default parameter), clients, accounts with their figures and history request, and the
// selected client's parameter values for one symbol.

#include "client_api/facade/accounts_manager.h"

#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "trading/model/account.h"
#include "trading/model/accounts.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/client.h"
#include "trading/model/client_param.h"
#include "trading/model/clients.h"
#include "trading/model/summaries.h"
#include "trading/model/symbols.h"

namespace orbiton {

namespace {

// The login type under which unprivileged symbols may be traded.
const QString ClientApiLogin = QStringLiteral("CLIENTAPI");

} // namespace

std::shared_ptr<kestro::CClientParam> CAccountsManager::SelectedParam(qint32 SymbolID)
{
    if (!m_selectedAccount)
        return {};
    const auto client = m_selectedAccount->Client();
    m_workParam = client ? client->SymbolParam(SymbolID) : nullptr;
    return m_workParam;
}

// A symbol passes only when it is in use and either carries the privilege or the session logged in
// under the client-API login type; without a data client, only privileged symbols pass.
bool CAccountsManager::Tradable(const kestro::CSymbol &symbol) const
{
    if (!symbol.isUsed())
        return false;
    return symbol.HasPriv() || (m_dataClient && m_dataClient->LoginType() == ClientApiLogin);
}

// Stores the parameter in m_workParam before any check, so a refused or empty parameter still
// replaces the previous work parameter. A view comes back only for a parameter whose symbol is set
// and tradable, and each call makes a new view.
std::shared_ptr<COSymbol> CAccountsManager::ClientView(std::shared_ptr<kestro::CClientParam> param)
{
    m_workParam = std::move(param);
    if (!m_workParam)
        return {};
    const auto symbol = m_workParam->Symbol();
    if (!symbol || !Tradable(*symbol))
        return {};
    auto view = std::make_shared<COSymbol>();
    CopySymbol(*view, m_workParam);
    return view;
}

// Index goes unchanged to the selected client's parameter list, so the client view follows that
// list's own order, not the symbol list's.
std::shared_ptr<COSymbol> CAccountsManager::SymbolByIndex(qint32 Index)
{
    const auto client = m_selectedAccount ? m_selectedAccount->Client() : nullptr;
    if (!client)
        return {};
    return ClientView(client->Params()->Item(int(Index)));
}

// SelectedParam sets m_workParam on the way, and ClientView sets it again to the same parameter.
std::shared_ptr<COSymbol> CAccountsManager::SymbolByID(qint32 ID)
{
    if (!m_selectedAccount)
        return {};
    return ClientView(SelectedParam(ID));
}

// Scans the selected client's parameters in order and takes the first whose symbol has exactly
// this name; parameters without a symbol object are skipped.
std::shared_ptr<COSymbol> CAccountsManager::SymbolByName(const QString &Name)
{
    const auto client = m_selectedAccount ? m_selectedAccount->Client() : nullptr;
    if (!client)
        return {};
    for (const auto &param : client->Params()->Items()) {
        const kestro::CSymbol *symbol = param->symbolObject();
        if (symbol && symbol->Name() == Name)
            return ClientView(param);
    }
    // With no match, the work parameter is cleared rather than left on the last lookup.
    m_workParam = nullptr;
    return {};
}

// Like ClientView, the symbol is stored in m_workSymbol even when it is empty or refused.
std::shared_ptr<COSymbol> CAccountsManager::BackOfficeView(std::shared_ptr<kestro::CSymbol> symbol)
{
    m_workSymbol = std::move(symbol);
    if (!m_workSymbol || !Tradable(*m_workSymbol))
        return {};
    auto view = std::make_shared<COSymbol>();
    CopySymbolBO(*view, m_workSymbol);
    return view;
}

std::shared_ptr<COSymbol> CAccountsManager::SymbolByIndexBO(qint32 Index)
{
    // The back-office flavour reads the whole symbol list and ignores the selected client's
    // parameters.
    return BackOfficeView(m_symbols ? m_symbols->ItemByIndex(int(Index)) : nullptr);
}

std::shared_ptr<COSymbol> CAccountsManager::SymbolByIDBO(qint32 ID)
{
    // The symbol list is keyed by the decimal text of the ID, for example 42 becomes "42".
    return BackOfficeView(m_symbols ? m_symbols->Item(QString::number(ID)) : nullptr);
}

std::shared_ptr<COSymbol> CAccountsManager::SymbolByNameBO(const QString &Name)
{
    return BackOfficeView(m_symbolsManager ? m_symbolsManager->SymbolByName(Name) : nullptr);
}

// Stricter than Tradable: the privilege is required whatever the login type, and the plain symbol
// is returned rather than a view.
std::shared_ptr<kestro::CSymbol> CAccountsManager::CSymbolByIDBO(qint32 ID)
{
    m_workSymbol = m_symbols ? m_symbols->Item(QString::number(ID)) : nullptr;
    if (!m_workSymbol || !m_workSymbol->HasPriv() || !m_workSymbol->isUsed())
        return {};
    return m_workSymbol;
}

// Finds the account among all clients, not only the selection, but writes into the single member
// view m_symbolView, so each call overwrites the view an earlier call returned.
COSymbol *CAccountsManager::ClientSymbol(qint32 SymbolID, qint32 AccountID)
{
    const auto &clients = m_oAccountsTransactions->Clients();
    if (!clients)
        return nullptr;
    m_workAccount = clients->AccountByAccountID(AccountID);
    const auto client = m_workAccount ? m_workAccount->Client() : nullptr;
    if (!client)
        return nullptr;
    m_workParam = client->SymbolParam(SymbolID);
    if (!m_workParam)
        return nullptr;
    // CopySymbol takes the commission type from the selected account's client, not from the client
    // of AccountID.
    CopySymbol(m_symbolView, m_workParam);
    return &m_symbolView;
}

void CAccountsManager::CopySymbol(COSymbol &OSym, const std::shared_ptr<kestro::CClientParam> &SymParam) const
{
    if (!SymParam)
        return;
    OSym.setSymbolParam(SymParam);
    // Without a selection the view keeps the commission type it had.
    const auto client = m_selectedAccount ? m_selectedAccount->Client() : nullptr;
    if (client)
        OSym.setCommCalcType(client->CommCalcType());
}

void CAccountsManager::CopySymbolBO(COSymbol &OSym, const std::shared_ptr<kestro::CSymbol> &Sym) const
{
    if (!Sym)
        return;
    // Every back-office view is built on the one default parameter: it is pointed at Sym, and its
    // parent parameter at Sym's reference symbol, before the view takes it.
    m_defParam->setSymbol(Sym);
    m_defParamParent->setSymbol(Sym->RefSymbol());
    OSym.setSymbolParam(m_defParam);
    const auto client = m_selectedAccount ? m_selectedAccount->Client() : nullptr;
    if (client)
        OSym.setCommCalcType(client->CommCalcType());
}

qint32 CAccountsManager::ClientsCount() const
{
    const auto &clients = m_oAccountsTransactions->Clients();
    // Zero both when the list is empty and when there is no client list at all.
    return clients ? clients->Count() : 0;
}

std::shared_ptr<COClient> CAccountsManager::ClientByIndex(qint32 Index) const
{
    const auto &clients = m_oAccountsTransactions->Clients();
    // Index is passed straight to the client list; a missing entry gives an empty result rather
    // than a view.
    auto client = clients ? clients->Item(int(Index)) : nullptr;
    if (!client)
        return {};
    auto view = std::make_shared<COClient>();
    view->setClient(std::move(client));
    return view;
}

std::shared_ptr<COClient> CAccountsManager::ClientByID(qint32 ID) const
{
    const auto &clients = m_oAccountsTransactions->Clients();
    auto client = clients ? clients->Item(QString::number(ID)) : nullptr;
    if (!client)
        return {};
    auto view = std::make_shared<COClient>();
    view->setClient(std::move(client));
    return view;
}

qint32 CAccountsManager::ClientID(const QString &ClientUsername)
{
    const auto &clients = m_oAccountsTransactions->Clients();
    m_workClient = clients ? clients->ClientByUserName(ClientUsername) : nullptr;
    // An unknown user name gives -1, and m_workClient is cleared to match.
    return m_workClient ? m_workClient->ClientID() : -1;
}

bool CAccountsManager::isChild(qint32 ClientID, qint32 ParentID) const
{
    const auto &clients = m_oAccountsTransactions->Clients();
    return clients && clients->isChild(ClientID, ParentID);
}

qint32 CAccountsManager::AccountsCount(qint32 ClientID) const
{
    const auto &clients = m_oAccountsTransactions->Clients();
    const auto client = clients ? clients->Item(QString::number(ClientID)) : nullptr;
    // -1 marks an unknown client, which keeps it apart from a known client with 0 accounts.
    return client ? client->Accounts()->Count() : -1;
}

COAccount *CAccountsManager::AccountByIndex(qint32 ClientID, qint32 Index)
{
    const auto &clients = m_oAccountsTransactions->Clients();
    const auto client = clients ? clients->Item(QString::number(ClientID)) : nullptr;
    // The accounts come from the given client's own list, and Index counts within that list only.
    auto account = client ? client->Accounts()->Item(int(Index)) : nullptr;
    if (!account)
        return nullptr;
    // The same member view serves every call, so a returned pointer shows whichever account was
    // set last.
    m_accountView.setAccount(std::move(account));
    return &m_accountView;
}

COAccount *CAccountsManager::AccountByID(qint32 AccountID)
{
    // When the view already shows this ID, it is returned without looking the account up again.
    if (m_accountView.AccountID() == AccountID)
        return &m_accountView;
    auto account = m_oAccountsTransactions->AccountByAccountID(AccountID);
    if (!account)
        return nullptr;
    m_accountView.setAccount(std::move(account));
    return &m_accountView;
}

CallingResultsEnum CAccountsManager::AccountSummaries(qint32 AccountID, double &Balance, double &FltPL,
                                                      double &Credit, double &Equity, double &marginReq,
                                                      double &MarginLevel, double &EffMargin) const
{
    const auto account = m_oAccountsTransactions->AccountByAccountID(AccountID);
    const auto summaries = account ? account->SummeryInfo() : nullptr;
    // An unknown account and an account without summaries both give InvalidAccountResult; the
    // outputs are then left untouched.
    if (!summaries)
        return InvalidAccountResult;
    ReadSummaries(*summaries, Balance, FltPL, Credit, Equity, marginReq, MarginLevel, EffMargin);
    return SuccessResult;
}

CallingResultsEnum CAccountsManager::GetAccountHistory(qint32 AccountID, const QString &FromDate,
                                                       const QString &ToDate)
{
    const auto account = m_oAccountsTransactions->AccountByAccountID(AccountID);
    if (!account)
        return InvalidAccountResult;
    // Only sends the request; the rows come back later through the history answer, which keeps
    // each row whose type is not "N".
    m_dataClient->ClientServer->GetAccountHistory(account->ClientID(), account->AccountID(), FromDate, ToDate,
                                                  QStringLiteral("-1"), QString());
    return SuccessResult;
}

// Reads one getter of the selected client's parameter through a member pointer. -1 stands for no
// selection or no parameter, and SelectedParam also moves m_workParam.
double CAccountsManager::ParamValue(qint32 SymbolID, double (kestro::CClientParam::*value)() const)
{
    const auto param = SelectedParam(SymbolID);
    return param ? ((*param).*value)() : -1;
}

double CAccountsManager::MinimumAmount(qint32 SymbolID)
{
    return ParamValue(SymbolID, &kestro::CClientParam::MinLots);
}

double CAccountsManager::MaximumAmount(qint32 SymbolID)
{
    return ParamValue(SymbolID, &kestro::CClientParam::MaxLots);
}

double CAccountsManager::Commission(qint32 SymbolID)
{
    return ParamValue(SymbolID, &kestro::CClientParam::Commission);
}

double CAccountsManager::LimitOffset(qint32 SymbolID)
{
    return ParamValue(SymbolID, &kestro::CClientParam::LimitOffset);
}

double CAccountsManager::StopOffset(qint32 SymbolID)
{
    return ParamValue(SymbolID, &kestro::CClientParam::StopOffset);
}

QVariant CAccountsManager::Spread(qint32 SymbolID)
{
    const auto param = SelectedParam(SymbolID);
    // The missing case is a qint16 -1 wrapped in the QVariant.
    return param ? param->Spread() : QVariant::fromValue(qint16(-1));
}

std::shared_ptr<kestro::CClientParam> CAccountsManager::DefParam() const
{
    return m_defParam;
}

} // namespace orbiton
