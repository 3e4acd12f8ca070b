/*
 * Builds the manager's own model objects and ties it to the symbols manager and data client it is
 * given. It keeps two links on every symbol in step with the selection: Ref3 points at the
 * selected client's parameter for that symbol, and Ref2 holds the selected account's open
 * positions on it. SetRefs has to come before SelectAccount, because SelectAccount sends its
 * requests through the bound data client. The destructor removes both links because the symbol
 * table can outlive the manager.
 */
#include "client_api/facade/accounts_manager.h"

#include "client_api/facade/m_orders.h"
#include "client_api/facade/open_pos_refs.h"
#include "client_api/facade/symbols_manager.h"
#include "client_api/protocol/data_client.h"
#include "trading/infrastructure/generals.h"
#include "trading/infrastructure/log_file.h"
#include "trading/model/account.h"
#include "trading/model/accounts_transactions.h"
#include "trading/model/client.h"
#include "trading/model/client_param.h"
#include "trading/model/open_position.h"
#include "trading/model/summaries.h"
#include "trading/model/symbols.h"

#include <utility>

namespace orbiton {

CAccountsManager::CAccountsManager(platform::Runtime runtime)
    : m_runtime(std::move(runtime))
    , m_oAccountsTransactions(std::make_shared<kestro::CAccountsTransactions>(m_runtime.clock))
    , m_log(std::make_shared<kestro::CLogFile>(m_runtime.clock))
    , m_generals(std::make_shared<kestro::CGenerals>(m_runtime.clock))
    , m_defParam(std::make_shared<kestro::CClientParamCl>())
    , m_defParamParent(std::make_shared<kestro::CClientParamCl>())
    , m_scratchClient(std::make_shared<kestro::CClient>())
    , m_scratchAccount(std::make_shared<kestro::CAccount>())
    , m_mOrders(std::make_unique<CMOrders>(m_runtime.createTimer))
{
    m_log->setFileName(QStringLiteral("c:\\log.txt"));
    // Links the default parameter to its parent, and this manager holds both of them; both spreads
    // are set to a null-valued variant rather than left unset.
    m_defParam->setParent(m_defParamParent);
    m_defParam->setSpread(QVariant::fromValue(nullptr));
    m_defParamParent->setSpread(QVariant::fromValue(nullptr));
    // Every UpdateListView raise from the model reaches the handler with its ten figures by
    // reference; the captured this stays valid only while the scoped connection lives.
    m_updateListView = m_oAccountsTransactions->UpdateListView.connect(
        [this](auto &...figures) { m_oAccountsTransactions_UpdateListView(figures...); });
    // The scratch account gets an empty summaries object of its own, so reading its summary info
    // always finds one.
    m_scratchAccount->setSummeryInfo(std::make_shared<kestro::CSummaries>());
}

CAccountsManager::~CAccountsManager()
{
    // The table outlives this manager when the symbols manager still holds it: take back what
    // this manager put on its symbols.
    if (m_symbols) {
        for (const auto &symbol : m_symbols->Items()) {
            symbol->setRef2(nullptr);
            symbol->setRef3(nullptr);
        }
    }
}

// Stores plain pointers to the symbols manager and data client, a weak reference to the privilege
// table and the shared symbol table.
void CAccountsManager::SetRefs(CSymbolsManager &SymbolsManagerRef, CDataClient &vClient,
                               const std::shared_ptr<CSecurity> &vSecurity)
{
    m_symbolsManager = &SymbolsManagerRef;
    m_dataClient = &vClient;
    m_security = vSecurity;
    // Taken before InitializeNeededData and Reset, because both of them work on the table.
    m_symbols = SymbolsManagerRef.Symbols();
    m_oAccountsTransactions->InitializeNeededData(m_symbols, kestro::CLIENT_SIDE_EXECUTION);
    Reset();
}

// Reset leaves the Ref3 links of the last client in place, because LinkSymbolParams returns at
// once when no account is selected.
void CAccountsManager::Reset()
{
    ClearPositionRefs();
    setSelectedAccount(nullptr);
    // Dropping the records makes answers still on their way go to the selected account, as if no
    // request had been recorded.
    m_summariesAskedFor.clear();
    m_ordersAskedFor.clear();
    m_placeholderClient = std::make_shared<kestro::CClient>();
    m_placeholderAccount = std::make_shared<kestro::CAccount>();
    m_placeholderAccount->setAccountID(-1);
    m_placeholderAccount->setClient(m_placeholderClient);
    // The view is rebuilt from scratch before it points at the placeholder, so nothing the old
    // view held carries over.
    m_accountView = COAccount();
    m_accountView.setAccount(m_placeholderAccount);
}

void CAccountsManager::setSelectedAccount(std::shared_ptr<kestro::CAccount> value)
{
    m_selectedAccount = std::move(value);
    LinkSymbolParams();
}

// The account is selected before any request goes out. Only the summaries and orders requests are
// recorded, at the back of the queue, so answers are matched first in, first out. For example,
// selecting 12 and then 15 before any answer leaves 12 and 15 on record, so the first summaries
// answer goes to 12.
CallingResultsEnum CAccountsManager::SelectAccount(qint32 AccountID)
{
    auto account = m_oAccountsTransactions->AccountByAccountID(AccountID);
    if (!account)
        return InvalidAccountResult;
    setSelectedAccount(account);
    const qint32 clientId = account->ClientID();
    const qint32 accountId = account->AccountID();
    CClientServer &requests = *m_dataClient->ClientServer;
    requests.GetAccComplementData(clientId, accountId);
    requests.GetAccSummaries(clientId, accountId);
    requests.GetOpenPositions(clientId, accountId);
    requests.GetPendingOrders(clientId, accountId);
    m_summariesAskedFor.push_back(accountId);
    m_ordersAskedFor.push_back(accountId);
    return SuccessResult;
}

// Clears every Ref3 first and then sets the links from the parameters in their order, so a symbol
// named by two parameters ends up with the later one.
void CAccountsManager::LinkSymbolParams()
{
    if (!m_selectedAccount)
        return;
    const auto client = m_selectedAccount->Client();
    if (!client)
        return;
    // A symbol the new client has no parameter for must not keep the previous client's one,
    // whose spread would then price that symbol.
    if (m_symbols) {
        for (const auto &symbol : m_symbols->Items())
            symbol->setRef3(nullptr);
    }
    for (const auto &param : client->Params()->Items()) {
        if (const auto symbol = param->Symbol())
            symbol->setRef3(param);
    }
}

void CAccountsManager::ClearPositionRefs()
{
    if (!m_symbols)
        return;
    for (const auto &symbol : m_symbols->Items())
        symbol->setRef2(nullptr);
}

// Groups the selected account's open positions by symbol. For example, three positions on symbol 7
// and one on 9 give two sets, with three and one positions; positions without a parameter or a
// symbol are left out.
void CAccountsManager::RebuildPositionRefs()
{
    ClearPositionRefs();
    if (!m_selectedAccount)
        return;
    for (const auto &position : m_selectedAccount->OpenPositions()->Items()) {
        const auto &param = position->SymbolParam();
        const auto symbol = param ? param->Symbol() : nullptr;
        if (!symbol)
            continue;
        // Ref2 was just set to null for every symbol, so any set found here was made earlier in
        // this loop.
        auto refs = std::static_pointer_cast<COpenPosRefs>(symbol->Ref2());
        if (!refs) {
            refs = std::make_shared<COpenPosRefs>();
            symbol->setRef2(refs);
        }
        refs->Add(position);
    }
}

} // namespace orbiton
