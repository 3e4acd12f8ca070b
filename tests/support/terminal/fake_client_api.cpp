/*
 * Implements a scripted client API. Every seam member except SelectedAccountID logs its name and
 * arguments into the shared ApiCallLog under this object's number. It then answers from the public
 * script fields or from lists of symbol, position and order views built by addSymbol, addPosition
 * and addOrder. Those views reach trading-model objects through client parameters kept in
 * m_params, which dropData detaches and clears when the object ends. Login and Disconnect raise
 * state events through the listener, and Disconnect posts its lost-connection report through
 * m_reports so the report dies with the object.
 */
#include "tests/support/terminal/fake_client_api.h"

#include "trading/model/client_param.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"
#include "trading/model/symbol.h"

namespace testsupport {

// api 0 selects every object. Results keep log order, so a test can check sequence as well as
// presence: with entries from objects 1 and 2, members(2) returns only object 2's calls.
QStringList ApiCallLog::members(int api) const
{
    QStringList out;
    for (const Entry &e : entries)
        if (api == 0 || e.api == api)
            out << e.call.member;
    return out;
}

// Counts exact matches of member among members(api).
int ApiCallLog::count(const QString &member, int api) const
{
    return int(members(api).count(member));
}

// m_reports is a bare QObject, used only as the context of Disconnect's queued report.
FakeClientApi::FakeClientApi(std::shared_ptr<ApiCallLog> log, int number)
    : m_log(std::move(log)), m_number(number), m_reports(std::make_unique<QObject>())
{
}

FakeClientApi::~FakeClientApi() { dropData(); }

void FakeClientApi::dropData()
{
    // addSymbol and paramOf make each parameter its own parent. Both the parent and symbol links
    // are cut before the lists are cleared, so views a test still holds no longer reach a symbol.
    for (const auto &param : m_params) {
        param->setSymbol(nullptr);
        param->setParent(nullptr);
    }
    m_params.clear();
    m_symbols.clear();
    m_positions.clear();
    m_orders.clear();
    m_modelSymbols.clear();
}

// record is const so the const getters can log too. The log lives behind a shared pointer and
// outlives this object.
void FakeClientApi::record(const QString &member, QVariantList arguments) const
{
    m_log->entries.push_back({m_number, {member, std::move(arguments)}});
}

// The call is logged first, then answered with the member's entry in answers if present, otherwise
// with answer. For example, setting answers["NewMarketOrder"] to a failure makes only market
// orders fail.
FakeClientApi::CallingResultsEnum FakeClientApi::request(const QString &member, QVariantList arguments)
{
    record(member, std::move(arguments));
    return answers.value(member, answer);
}

// decimals is stored negated as the pip location, so the default 4 becomes -4. The view reaches
// the symbol only through the new parameter kept in m_params. The model symbol is also kept on its
// own so paramOf can find it by id.
orbiton::COSymbol FakeClientApi::addSymbol(qint32 id, const QString &name, double bid, double ask, int decimals)
{
    auto symbol = std::make_shared<kestro::CSymbol>();
    symbol->setID(id);
    symbol->setName(name);
    symbol->setPipLocation(-decimals);
    symbol->setBid(bid);
    symbol->setAsk(ask);
    auto param = std::make_shared<kestro::CClientParamCl>();
    param->setSymbol(symbol);
    param->setParent(param);
    m_params.push_back(param);
    orbiton::COSymbol view;
    view.setSymbolParam(param);
    m_modelSymbols.push_back(symbol);
    m_symbols.push_back(view);
    return view;
}

// Each call makes a fresh parameter instead of reusing addSymbol's and stores it in the mutable
// m_params, so dropData cuts it too. An id never passed to addSymbol yields null, and addPosition
// and addOrder attach that null.
std::shared_ptr<kestro::CClientParam> FakeClientApi::paramOf(qint32 symbolId) const
{
    for (const auto &symbol : m_modelSymbols) {
        if (symbol->ID() == symbolId) {
            auto param = std::make_shared<kestro::CClientParamCl>();
            param->setSymbol(symbol);
            param->setParent(param);
            m_params.push_back(param);
            return param;
        }
    }
    return nullptr;
}

orbiton::COOpenPosition FakeClientApi::addPosition(qint32 ticket, OperationTypeEnum side, double lots, double price,
                                                   qint32 symbolId)
{
    auto position = std::make_shared<kestro::COpenPosition>();
    position->setTicket(ticket);
    position->setType_no(side);
    position->setLots(lots);
    position->setSymbolParam(paramOf(symbolId)); // the price is kept at the symbol's precision
    position->setPrice(price);
    orbiton::COOpenPosition view;
    view.setOpenPos(position);
    m_positions.push_back(view);
    return view;
}

orbiton::COOrder FakeClientApi::addOrder(qint32 orderId, kestro::OrdersTypeEnum type, OperationTypeEnum side,
                                         double lots, double price, qint32 symbolId)
{
    auto order = std::make_shared<kestro::COrder>();
    order->setOrderId(orderId);
    order->setOrderType(type);
    order->setOperationType(side);
    order->setLots(lots);
    // As in addPosition, the parameter is attached before the limit price is set.
    order->setSymbolParam(paramOf(symbolId));
    order->setLimitPrice(price);
    orbiton::COOrder view;
    view.setOrder(order);
    m_orders.push_back(view);
    return view;
}

void FakeClientApi::SetLoginInfo(const QString &Username, const QString &Password, const QString &ServerIP,
                                 qint32 ServerPort)
{
    record("SetLoginInfo", {Username, Password, ServerIP, ServerPort});
}

void FakeClientApi::Login()
{
    // The dropped-account state is cleared first, so counts and SymbolByName work again after a
    // reconnect even when raiseStateEvents is off. With events on, a listener sees ConnectingMode,
    // then the connected state with logedOn already true, then NormalMode.
    record("Login");
    m_accountDropped = false;
    if (raiseStateEvents) {
        raise().WaitingMode(orbiton::ConnectingMode);
        logedOn = true;
        raise().ConnectionState(true);
        raise().WaitingMode(orbiton::NormalMode);
    }
}

void FakeClientApi::Disconnect()
{
    record("Disconnect");
    // Whether a listener is set is logged per call before anything is raised, so a test can check
    // that the session still listened when it disconnected.
    m_log->listenedAtDisconnect.push_back(listened());
    // Events follow only a change from logged on. A second Disconnect is logged but raises
    // nothing.
    const bool was = logedOn;
    logedOn = false;
    if (raiseStateEvents && was)
    {
        // The session resets at once (its waiting mode is reported), the loss on the next turn,
        // when the account's positions and orders are dropped; the symbols stay.
        raise().WaitingMode(orbiton::NormalMode);
        // The lambda runs on a later event-loop turn with m_reports as its context. m_reports is
        // destroyed with this object, so Qt discards a still-pending call and the captured this is
        // not used afterwards.
        QMetaObject::invokeMethod(
            m_reports.get(),
            [this] {
                // Positions and orders go while symbols stay. m_accountDropped makes the counts
                // read -1 and SymbolByName fail until the next Login.
                m_positions.clear();
                m_orders.clear();
                m_accountDropped = true;
                selectedAccount = 0;
                raise().WaitingMode(orbiton::NormalMode);
                raise().ConnectionState(false);
            },
            Qt::QueuedConnection);
    }
    // The hook runs after any immediate events but before the queued report.
    if (whileDisconnecting)
        whileDisconnecting(*this);
}

bool FakeClientApi::LogedOn() const
{
    // LogedOn is logged as well, so a test can count how often a session polls it.
    record("LogedOn");
    return logedOn;
}

FakeClientApi::CallingResultsEnum FakeClientApi::SelectAccount(qint32 AccountID)
{
    const CallingResultsEnum code = request("SelectAccount", {AccountID});
    // Only a success answer changes the selected account. Any other scripted answer leaves the
    // previous one.
    if (code == orbiton::SuccessResult)
        selectedAccount = AccountID;
    return code;
}

// This is the one seam member that is not logged.
qint32 FakeClientApi::SelectedAccountID() const { return selectedAccount; }

FakeClientApi::CallingResultsEnum FakeClientApi::AccountSummaries(qint32 AccountID, double &Balance, double &FltPL,
                                                                  double &Credit, double &Equity, double &marginReq,
                                                                  double &MarginLevel, double &EffMargin)
{
    record("AccountSummaries", {AccountID});
    const auto found = summaries.find(AccountID);
    // Account ids missing from summaries leave the output arguments untouched.
    if (found == summaries.end())
        return orbiton::InvalidAccountResult;
    const Summary &s = found->second;
    Balance = s.balance;
    FltPL = s.fltPL;
    Credit = s.credit;
    Equity = s.equity;
    marginReq = s.marginReq;
    MarginLevel = s.marginLevel;
    EffMargin = s.effMargin;
    return orbiton::SuccessResult;
}

qint32 FakeClientApi::SymbolsCount() const
{
    record("SymbolsCount");
    return qint32(m_symbols.size());
}

// Indexes are 1-based. With three views, index 3 gives views[2], while 0, negatives or 4 give
// nullopt. The index < 1 test comes first, so the size_t cast never sees a negative.
template <typename View>
static std::optional<View> atPosition(const std::vector<View> &views, qint32 index)
{
    if (index < 1 || size_t(index) > views.size())
        return std::nullopt;
    return views[size_t(index - 1)];
}

std::optional<orbiton::COSymbol> FakeClientApi::SymbolByIndex(qint32 Index) const
{
    record("SymbolByIndex", {Index});
    // Unlike SymbolByName, this ignores the dropped-account state, so listed symbols stay
    // reachable by index and id after a lost connection.
    return atPosition(m_symbols, Index);
}

std::optional<orbiton::COSymbol> FakeClientApi::SymbolByID(qint32 ID) const
{
    record("SymbolByID", {ID});
    for (const auto &s : m_symbols)
        if (s.ID() == ID)
            return s;
    return std::nullopt;
}

std::optional<orbiton::COSymbol> FakeClientApi::SymbolByName(const QString &Name) const
{
    record("SymbolByName", {Name});
    if (m_accountDropped) // the lookup goes through the selected account's client
        return std::nullopt;
    for (const auto &s : m_symbols)
        if (s.Name() == Name)
            return s;
    return std::nullopt;
}

qint32 FakeClientApi::OpenPositionsCount() const
{
    record("OpenPositionsCount");
    // -1 marks a dropped account, kept apart from an empty account, which reads 0.
    return m_accountDropped ? -1 : qint32(m_positions.size());
}

std::optional<orbiton::COOpenPosition> FakeClientApi::OpenPositionByIndex(qint32 Index) const
{
    record("OpenPositionByIndex", {Index});
    return atPosition(m_positions, Index);
}

std::optional<orbiton::COOpenPosition> FakeClientApi::OpenPositionByTicket(qint32 Ticket) const
{
    record("OpenPositionByTicket", {Ticket});
    for (const auto &p : m_positions)
        if (p.Ticket() == Ticket)
            return p;
    return std::nullopt;
}

qint32 FakeClientApi::OrdersCount() const
{
    record("OrdersCount");
    return m_accountDropped ? -1 : qint32(m_orders.size());
}

std::optional<orbiton::COOrder> FakeClientApi::OrderByIndex(qint32 Index) const
{
    record("OrderByIndex", {Index});
    return atPosition(m_orders, Index);
}

std::optional<orbiton::COOrder> FakeClientApi::OrderByID(qint32 OrderID) const
{
    record("OrderByID", {OrderID});
    for (const auto &o : m_orders)
        if (o.OrderID() == OrderID)
            return o;
    return std::nullopt;
}

double FakeClientApi::GMTOffset() const
{
    record("GMTOffset");
    return gmtOffset;
}

double FakeClientApi::ServerGMTOffset() const
{
    record("ServerGMTOffset");
    return serverGmtOffset;
}

double FakeClientApi::LimitOffset(qint32 SymbolID) const
{
    record("LimitOffset", {SymbolID});
    // Symbol ids not scripted answer -1, and StopOffset does the same.
    return limitOffsets.value(SymbolID, -1);
}

double FakeClientApi::StopOffset(qint32 SymbolID) const
{
    record("StopOffset", {SymbolID});
    return stopOffsets.value(SymbolID, -1);
}

FakeClientApi::CallingResultsEnum FakeClientApi::NewMarketOrder(OperationTypeEnum BuySell, qint32 SymbolID,
                                                                double Lots, const QString &TransTag,
                                                                const QString &Note)
{
    // Order requests are only logged and answered from the script; they add nothing to the
    // position or order lists. The side is logged as its qint32 value.
    return request("NewMarketOrder", {qint32(BuySell), SymbolID, Lots, TransTag, Note});
}

FakeClientApi::CallingResultsEnum FakeClientApi::NewLimitOrder(OperationTypeEnum OrderType, qint32 SymbolID,
                                                               double Lots, double AtPrice, const QVariant &SL,
                                                               const QVariant &TP, const QString &TransTag,
                                                               const QString &Note)
{
    return request("NewLimitOrder", {qint32(OrderType), SymbolID, Lots, AtPrice, SL, TP, TransTag, Note});
}

FakeClientApi::CallingResultsEnum FakeClientApi::UpdateLimitOrder(qint32 OrderID, double Lots, double NewPrice,
                                                                  const QVariant &SL, const QVariant &TP,
                                                                  const QString &TransTag, const QString &Note)
{
    return request("UpdateLimitOrder", {OrderID, Lots, NewPrice, SL, TP, TransTag, Note});
}

FakeClientApi::CallingResultsEnum FakeClientApi::DeleteLimitOrder(const QString &OrderIDs, const QString &TransTag)
{
    return request("DeleteLimitOrder", {OrderIDs, TransTag});
}

FakeClientApi::CallingResultsEnum FakeClientApi::NewSLTPOrder(qint32 Ticket, double Lots, const QVariant &SL,
                                                              const QVariant &TP, const QString &TransTag)
{
    return request("NewSLTPOrder", {Ticket, Lots, SL, TP, TransTag});
}

FakeClientApi::CallingResultsEnum FakeClientApi::UpdateSLTPOrder(qint32 OrderID, double Lots, const QVariant &SL,
                                                                 const QVariant &TP, const QString &TransTag)
{
    return request("UpdateSLTPOrder", {OrderID, Lots, SL, TP, TransTag});
}

FakeClientApi::CallingResultsEnum FakeClientApi::DeleteSLTPOrder(const QString &OrderIDs, const QString &TransTag)
{
    return request("DeleteSLTPOrder", {OrderIDs, TransTag});
}

FakeClientApi::CallingResultsEnum FakeClientApi::CloseMarketOrder(const QString &Tickets, const QString &Lots,
                                                                  const QString &TransTag)
{
    return request("CloseMarketOrder", {Tickets, Lots, TransTag});
}

FakeClientApi::CallingResultsEnum FakeClientApi::AcceptOrder(qint32 OrderID)
{
    return request("AcceptOrder", {OrderID});
}

FakeClientApi::CallingResultsEnum FakeClientApi::RejectOrder(qint32 OrderID)
{
    return request("RejectOrder", {OrderID});
}

marvane::ClientApiFactory FakeClientApiFactory::factory()
{
    // The lambda captures this, so the factory must outlive the returned function. ++m_made runs
    // first, so the first object is numbered 1 to match ApiCallLog's api field. prepare runs
    // before the session receives the object.
    return [this](const platform::Runtime &) -> std::unique_ptr<marvane::ClientApi> {
        auto api = std::make_unique<FakeClientApi>(m_log, ++m_made);
        if (prepare)
            prepare(*api);
        return api;
    };
}

} // namespace testsupport
