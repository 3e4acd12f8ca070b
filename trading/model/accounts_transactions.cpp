// The accounts engine: construction and teardown, loading, lookups, edits of the client tree,
// symbols and the upkeep of the symbols' reverse indexes.

#include "trading/model/accounts_transactions.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "trading/infrastructure/generals.h"
#include "platform/variants.h"
#include "trading/model/account.h"
#include "trading/model/accounts.h"
#include "trading/model/client_param.h"
#include "trading/model/clients.h"
#include "trading/model/cur_account.h"
#include "trading/model/engine_values.h"
#include "trading/model/alerts.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"
#include "trading/model/summaries.h"
#include "trading/model/symbols.h"

namespace kestro {

// A null clock falls back to the system clock. m_generals is built from m_clock, so it depends on
// m_clock being declared, and so initialised, before m_generals. m_symbols stays null until
// InitializeNeededData, setSymbols or RefreshSymbols sets it.
CAccountsTransactions::CAccountsTransactions(std::shared_ptr<const platform::Clock> clock)
    : m_clock(clock ? std::move(clock) : std::make_shared<platform::SystemClock>()),
      m_generals(std::make_shared<CGenerals>(m_clock)),
      m_clients(std::make_shared<CClients>())
{
}

CAccountsTransactions::~CAccountsTransactions()
{
    // Teardown goes through Deallocate, the same path an explicit release takes.
    Deallocate();
}

void CAccountsTransactions::Deallocate()
{
    SafeRelease(m_clients);
    SafeRelease(m_generals);
    // The symbol collection belongs to the owner; only the engine's reference goes.
    m_symbols.reset();
    // The failing set is keyed by client and account id. Clearing it keeps a later tree from
    // inheriting the logged-once state of accounts that are gone.
    m_failingAccounts.clear();
}

void CAccountsTransactions::setGenerals(std::shared_ptr<CGenerals> value)
{
    m_generals = std::move(value);
}

// Only the shared pointer is taken. No reverse index is filled here; RefreshSymbols or the Index*
// calls do that.
void CAccountsTransactions::InitializeNeededData(const std::shared_ptr<CSymbols> &SymInfo,
                                                 ExecutionModeEnum execType)
{
    m_symbols = SymInfo;
    m_executionSide = execType;
}

void CAccountsTransactions::Unload()
{
    // The indexes are emptied first: after this no price change can reach the old tree, even
    // when its accounts are still held elsewhere (a listener, a loop of this engine).
    clearSymbolIndexes();
    // The fresh tree is swapped in before the old one is released. m_clients is never null after
    // Unload, and any lookup made while the old tree is released finds the empty one.
    std::shared_ptr<CClients> old = std::exchange(m_clients, std::make_shared<CClients>());
    SafeRelease(old);
    // The ids in the failing set belonged to the old tree.
    m_failingAccounts.clear();
}

namespace {

// Empties a reference set; removing from the end keeps each step cheap.
template <typename Set>
void removeAll(Set &set)
{
    // Positions are 1-based. A set of 3 removes positions 3, 2 and 1 in that order, so no item
    // ever has to shift down.
    for (int pos = set.Count(); pos >= 1; --pos)
        set.Remove(pos);
}

} // namespace

void CAccountsTransactions::clearSymbolIndexes()
{
    // With no collection there is no index to empty.
    if (!m_symbols)
        return;
    for (const auto &symbol : m_symbols->Items()) {
        // A symbol without a reverse index is skipped here. SymbolIndexOf throws for the same
        // case.
        if (const std::shared_ptr<CCurAccount> index = symbol->Ref1()) {
            removeAll(*index->AccountsHavePositions());
            removeAll(*index->AccountsHaveOrders());
            removeAll(*index->ClientsHaveAlerts());
        }
    }
}

void CAccountsTransactions::RefreshSymbols(const std::shared_ptr<CSymbols> &Symbols)
{
    m_symbols = Symbols;
    // A null collection leaves the tree unbound and unindexed.
    if (!m_symbols)
        return;
    // The tree is rebound before reindexing. reindexBook then resolves every symbol by ID in the
    // new collection, so a holder lands in the new symbol object's index.
    m_clients->RefreshSymbols(*m_symbols);
    reindexBook();
}

void CAccountsTransactions::reindexBook()
{
    // A reloaded symbol list brings new symbol objects with empty indexes: without this no price
    // change would reach the accounts again. Symbols the collection no longer holds are skipped.
    const auto indexOfId = [this](qint32 symbolId) -> std::shared_ptr<CCurAccount> {
        // Lookup is by the ID's text, the same key the collection uses.
        const std::shared_ptr<CSymbol> symbol = m_symbols->Item(idText(symbolId));
        return symbol ? symbol->Ref1() : nullptr;
    };
    // A null parameter, or one with no symbol, gives no index, and the holder is simply not
    // entered.
    const auto indexOfParam = [&](const std::shared_ptr<CClientParam> &param) -> std::shared_ptr<CCurAccount> {
        const std::shared_ptr<CSymbol> symbol = param ? param->Symbol() : nullptr;
        return symbol ? indexOfId(symbol->ID()) : nullptr;
    };
    for (const auto &node : m_clients->Items()) {
        // Positions and orders are indexed per account. Alerts, below, are indexed per client
        // node.
        for (const auto &account : node->Accounts()->Items()) {
            for (const auto &position : account->OpenPositions()->Items()) {
                if (const auto index = indexOfParam(position->SymbolParam()))
                    index->AccountsHavePositions()->Add(account);
            }
            for (const auto &order : account->Orders()->Items()) {
                if (const auto index = indexOfParam(order->SymbolParam()))
                    index->AccountsHaveOrders()->Add(account);
            }
        }
        // Alerts carry the symbol ID directly rather than a parameter, so they skip the parameter
        // step.
        for (const auto &alert : node->Alerts()->Items()) {
            if (const auto index = indexOfId(alert->SymbolID()))
                index->ClientsHaveAlerts()->Add(node);
        }
    }
}

void CAccountsTransactions::SetParamsRefParams()
{
    for (const auto &node : m_clients->NewEnum())
        node->Params()->SetParamsRefParams();
}

std::shared_ptr<CClient> CAccountsTransactions::AddNewClient(
    const QVariant &cl_no, const QVariant &theSpread, const QVariant &ParentID,
    ClientTypeEnum vClientType, bool vEnableInterest, LiquidationTypeEnum LiqType, double LiqPoint,
    const QString &FirstName, const QString &SecondName, const QString &ThirdName,
    const QString &LastName, const QString &Username, qint16 ClientOrServer,
    CommCalcTypeEnum CommCalcType)
{
    try {
        // A Fault from parsing the id or from CClients::Add gives a null client, not an exception.
        // Other exception types still propagate.
        const qint32 id = leadingInt32(cl_no);
        // An empty collection stands in when none is set, so a client can be added before the
        // symbols are loaded.
        const CSymbols noSymbols;
        return m_clients->Add(id, platform::variantText(theSpread), ParentID, vClientType, vEnableInterest, LiqType,
                              LiqPoint, FirstName, SecondName, ThirdName, LastName, Username,
                              m_symbols ? *m_symbols : noSymbols, m_generals, ClientOrServer,
                              CommCalcType);
    } catch (const platform::Fault &) {
        return {};
    }
}

std::shared_ptr<CAccount> CAccountsTransactions::AddNewAccount(
    const QVariant &cl_no, const QVariant &acc_no, const QVariant &accType, const QVariant &demoAcc,
    const QVariant &TotComm, const QVariant &MarginReq, const QVariant &NetProfit,
    const QVariant &TotDep, const QVariant &TotCr, const QVariant &PrvMargin,
    const QVariant &DontLiquidate, const QVariant &TotInt, bool Locked, bool MarginAccount,
    bool Loading)
{
    try {
        // An unknown client gives a null account with no fault and no event.
        const std::shared_ptr<CClient> node = m_clients->Item(platform::variantText(cl_no));
        if (!node)
            return {};
        auto summaries = std::make_shared<CSummaries>();
        summaries->SetValues(PrvMargin, TotDep, TotComm, MarginReq, NetProfit, TotCr, TotInt);

        // Missing values take defaults: account id -1, type 1, not demo. Demo is true only for a
        // value exactly 1, so 2 gives false.
        const qint32 accountId = strictInt32(CGenerals::NVL(acc_no, -1));
        const qint32 clientId = leadingInt32(cl_no);
        const auto type = AccountTypeEnum(strictInt32(CGenerals::NVL(accType, 1)));
        const bool demo = strictDouble(CGenerals::NVL(demoAcc, 0)) == 1;
        // A non-numeric DontLiquidate gives false before strictDouble ever reads it.
        const bool dontLiquidate = platform::isNumericValue(DontLiquidate) && strictDouble(DontLiquidate) == 1;

        const std::shared_ptr<CAccount> account = node->Accounts()->Add(
            node, summaries, accountId, clientId, type, demo, dontLiquidate, Locked);
        // If Add gives no account, nothing is raised.
        if (!account)
            return {};
        account->SummeryInfo()->setMarginAccount(MarginAccount);
        // During a load, ParametersChanged is held back, because each raise recounts the whole
        // tree. The summaries event below still goes out for every account.
        if (!Loading)
            RaiseParametersChanged();
        RaiseNewAccountSummaries(clientId, accountId);
        return account;
    } catch (const platform::Fault &) {
        return {};
    }
}

void CAccountsTransactions::RaiseParametersChanged()
{
    // The count is a full walk over every client's accounts, so it costs time proportional to the
    // size of the tree.
    qint32 count = AccountsCount();
    ParametersChanged.raise(count);
}

void CAccountsTransactions::RaiseNewAccountSummaries(qint32 clientId, qint32 accountId)
{
    // The account is looked up again by ids, so an id pair that does not resolve raises nothing.
    const std::shared_ptr<CAccount> account = Account(clientId, accountId);
    if (!account)
        return;
    RefreshFloatingProfitLoss(account);
    // This is checked after the refresh. An account found released by then reports no figures.
    if (account->isReleased())
        return;
    raiseAccountFigures(NewAccountSummeriesData, *account);
}

// Faults from the tree become a null result, so callers test for null instead of catching.
std::shared_ptr<CAccount> CAccountsTransactions::Account(qint32 ClientID, qint32 AccountID) const
{
    try {
        return m_clients->Account(ClientID, AccountID);
    } catch (const platform::Fault &) {
        return {};
    }
}

std::shared_ptr<CAccount> CAccountsTransactions::AccountByAccountID(qint32 Account) const
{
    try {
        return m_clients->AccountByAccountID(Account);
    } catch (const platform::Fault &) {
        return {};
    }
}

qint32 CAccountsTransactions::AccountsCount() const
{
    // There is no tree to count, so the count is 0.
    if (!m_clients)
        return 0;
    qint32 count = 0;
    for (const auto &node : m_clients->Items())
        count += node->Accounts()->Count();
    return count;
}

std::shared_ptr<CClient> CAccountsTransactions::clientNode(qint32 clientId) const
{
    // Client nodes are keyed by the decimal text of their id.
    return m_clients->Item(idText(clientId));
}

void CAccountsTransactions::UpdateAccount(qint32 vClient, qint32 vAccount, AccountTypeEnum vType,
                                          bool vDemo, bool vLocked, bool vLiquidated)
{
    const std::shared_ptr<CAccount> account = Account(vClient, vAccount);
    if (!account)
        return;
    account->setAccountType(vType);
    account->setDemoAccount(vDemo);
    // vLiquidated is stored as the account's don't-liquidate flag.
    account->setDontLiquidate(vLiquidated);
    account->setLocked(vLocked);
}

void CAccountsTransactions::DeleteAccount(qint32 cl_no, qint32 acc_no)
{
    const std::shared_ptr<CClient> node = clientNode(cl_no);
    if (!node)
        return;
    // The symbols' indexes drop the account before it leaves the tree, so no price change can
    // reach it half-removed.
    NotifyAccountDeleted(cl_no, acc_no);
    node->Accounts()->Remove(idText(acc_no));
    // The failing-set key is removed too, so a later account with the same ids starts with no
    // logged fault.
    m_failingAccounts.remove(accountKey(cl_no, acc_no));
    // These are copies, because event arguments travel by non-const reference and a listener may
    // write them.
    qint32 client = cl_no;
    qint32 account = acc_no;
    // This event is raised even when the account id was not in the node.
    DeleteFromListView.raise(client, account);
}

void CAccountsTransactions::DeleteClient(qint32 cl_no)
{
    // A fresh set per top-level delete. Ids from an earlier delete must not block this one.
    QSet<qint32> underway;
    deleteClientTree(cl_no, underway);
}

void CAccountsTransactions::deleteClientTree(qint32 cl_no, QSet<qint32> &underway)
{
    // A node already on the way down is a cycle of parent links: it is deleted once, by the
    // call that reached it first.
    if (underway.contains(cl_no))
        return;
    underway.insert(cl_no);
    // The order is children first, depth-first, then the node's own accounts, then the indexes,
    // then the node itself.
    if (const std::shared_ptr<CClient> node = clientNode(cl_no)) {
        // Both lists as they stood when each step began: the items leave them on the way.
        for (const auto &child : node->ChildrenClients()->NewEnum()) {
            if (const auto childNode = child->Client())
                deleteClientTree(childNode->ClientID(), underway);
        }
        // Deleting the children can release this node, for example through a cycle of parent
        // links, and then its accounts are left alone.
        if (!node->isReleased()) {
            for (const auto &account : node->Accounts()->NewEnum()) {
                // An account already released is not deleted a second time.
                if (!account->isReleased())
                    DeleteAccount(account->ClientID(), account->AccountID());
            }
        }
        NotifyClientDeleted(cl_no);
    }
    // The remove runs even when the lookup found nothing, and then it has no node to take out.
    m_clients->Remove(idText(cl_no));
}

std::shared_ptr<CSymbol> CAccountsTransactions::DeleteSymbol(const QVariant &ID)
{
    // One key serves both the collection and each node's parameters.
    const QString key = platform::variantText(ID);
    // The symbol is taken before Remove, so it can still be returned.
    std::shared_ptr<CSymbol> removed = m_symbols ? m_symbols->Item(key) : nullptr;
    if (m_symbols)
        m_symbols->Remove(key);
    // The parameters are cleaned even when no collection is set.
    for (const auto &node : m_clients->NewEnum())
        node->Params()->Remove(key);
    return removed;
}

std::shared_ptr<CSymbol> CAccountsTransactions::NewSymbol(
    const QVariant &TickPips, const QVariant &RefCase, const QVariant &PriceCase,
    const QVariant &Factor, const QVariant &LastQTime, const QVariant &Low, const QVariant &High,
    const QVariant &Bid, const QVariant &Ask, bool isDisplay, bool isUsed,
    const QVariant &RefSymbolID, const QVariant &PipLocation, SymbolTypeEnum SymbolType,
    const QVariant &SymbolName, const QVariant &ID, const QVariant &OpenDay,
    const QVariant &OpenTime, const QVariant &CloseDay, const QVariant &CloseTime,
    const QVariant &DailyCloseTime1, const QVariant &DailyOpenTime1,
    const QVariant &DailyCloseTime2, const QVariant &DailyOpenTime2,
    const QVariant &DailyCloseTime3, const QVariant &DailyOpenTime3, bool Closed,
    const QVariant &DDEItems, bool MoveIfClosed, const QVariant &HighType,
    const QVariant &LowType, bool GiveHLQuote, bool StopFeed, const QVariant &PriceOffset,
    const QVariant &SpreadOffset, const QVariant &Bank, bool StopTrade,
    const QVariant &StopTradeSeconds, SpreadCalTypeEnum SpreadType, const QString &ExpDate,
    double DayOpenPrice, double DayClosePrice)
{
    // Unlike AddNewClient and AddNewAccount, this throws instead of returning null.
    if (!m_symbols)
        throw platform::Fault(platform::FaultKind::Object, QStringLiteral("No symbol collection is set"));
    // Each new symbol gets its own empty CCurAccount, filled later by the Index* calls.
    auto index = std::make_shared<CCurAccount>();
    return m_symbols->Add(
        QVariant(qint16(1)), 0, TickPips, RefCase, PriceCase, Factor, LastQTime, Low, High, Bid, Ask,
        QVariant(qint16(0)), isDisplay, isUsed, RefSymbolID, PipLocation, SymbolType, SymbolName, ID,
        platform::variantText(OpenDay), platform::variantText(OpenTime), platform::variantText(CloseDay), platform::variantText(CloseTime),
        DailyCloseTime1, DailyOpenTime1, DailyCloseTime2, DailyOpenTime2, DailyCloseTime3,
        DailyOpenTime3, Closed, platform::variantText(CGenerals::NVL(DDEItems, QString())), MoveIfClosed,
        HighLowComputeTypeEnum(leadingInt32(HighType)), HighLowComputeTypeEnum(leadingInt32(LowType)),
        GiveHLQuote, StopFeed, leadingInt16(PriceOffset), leadingInt16(SpreadOffset), 1, 1,
        platform::variantText(CGenerals::NVL(Bank, QString())), StopTrade, leadingInt16(StopTradeSeconds),
        QVariant::fromValue(nullptr), 1.0, true, AtPriceMO, QString(), SpreadType, false, false, false,
        ExpDate, DayOpenPrice, DayClosePrice, index, nullptr, nullptr, nullptr);
}

// ---- Reverse index

std::shared_ptr<CSymbol> CAccountsTransactions::symbolById(qint32 symbolId) const
{
    // Both a missing collection and an unknown id raise a fault. reindexBook, by contrast, skips
    // unknown ids.
    std::shared_ptr<CSymbol> symbol = m_symbols ? m_symbols->Item(idText(symbolId)) : nullptr;
    if (!symbol)
        throw platform::Fault(platform::FaultKind::Object,
                              QStringLiteral("Symbol %1 is not in the symbol collection").arg(symbolId));
    return symbol;
}

std::shared_ptr<CCurAccount> CAccountsTransactions::SymbolIndexOf(const CSymbol &symbol)
{
    // This is static: it reads only the symbol's own index.
    std::shared_ptr<CCurAccount> index = symbol.Ref1();
    if (!index)
        throw platform::Fault(platform::FaultKind::Object,
                              QStringLiteral("Symbol %1 carries no reverse index").arg(symbol.ID()));
    return index;
}

void CAccountsTransactions::IndexAccountPosition(qint32 symbolId, const std::shared_ptr<CAccount> &account)
{
    // When either lookup faults, nothing is added and the fault reaches the caller.
    SymbolIndexOf(*symbolById(symbolId))->AccountsHavePositions()->Add(account);
}

void CAccountsTransactions::IndexAccountOrder(qint32 symbolId, const std::shared_ptr<CAccount> &account)
{
    SymbolIndexOf(*symbolById(symbolId))->AccountsHaveOrders()->Add(account);
}

void CAccountsTransactions::IndexClientAlert(qint32 symbolId, const std::shared_ptr<CClient> &node)
{
    SymbolIndexOf(*symbolById(symbolId))->ClientsHaveAlerts()->Add(node);
}

void CAccountsTransactions::NotifyAccountDeleted(qint32 clientId, qint32 accountId)
{
    if (!m_symbols)
        return;
    // Every symbol's index is told, not only the ones holding the account. A symbol with no index
    // throws mid-loop, and the indexes before it are already updated while the ones after it are
    // not.
    for (const auto &symbol : m_symbols->Items())
        SymbolIndexOf(*symbol)->AccountDeleted(clientId, accountId);
}

void CAccountsTransactions::NotifyClientDeleted(qint32 clientId)
{
    if (!m_symbols)
        return;
    // This works as in NotifyAccountDeleted: every symbol is told, and a symbol with no index
    // stops the loop with a fault.
    for (const auto &symbol : m_symbols->Items())
        SymbolIndexOf(*symbol)->ClientDeleted(clientId);
}

} // namespace kestro
