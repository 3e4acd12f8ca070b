/*
 * Adapts the orbiton client API object to the terminal's ClientApi interface. The constructor
 * creates the API and connects each of its events to the matching ClientApiListener method through
 * tell. Every other method forwards its call and result unchanged. The connections are kept in
 * m_links and cleared in the destructor body, before m_api is destroyed along with the members. A
 * factory returns this adapter for a given runtime.
 */
#include "terminal/sessions/orbiton_client_api.h"

#include "client_api/facade/client_api.h"
#include "platform/stage_meter.h"
#include "terminal/shell/fault_trap.h"

namespace marvane {

// Each call connects one event. Args are the event's parameter types and Params the listener
// method's, so a pairing compiles as long as the arguments convert. The connection object is kept
// in m_links for the adapter's lifetime.
template <typename... Args, typename... Params>
void OrbitonClientApi::tell(platform::Event<Args...> &event, void (ClientApiListener::*told)(Params...),
                            Faults faults)
{
    using Link = typename platform::Event<Args...>::ScopedConnection;
    m_links.push_back(std::make_shared<Link>(event.connect([this, told, faults](Args... args) {
        // The stage scope counts the whole handler, including the listener's own work, as the
        // Handlers stage.
        const platform::StageScope stage(platform::StageMeter::Handlers);
        // The listener is read at each event rather than captured at connect time, so one set
        // later receives events; with none set, the event is dropped.
        ClientApiListener *to = listener();
        if (!to)
            return;
        // Here the listener is called without the trap, so a fault it raises propagates out of the
        // handler to whatever raised the event.
        if (faults == Faults::DropConnection) {
            (to->*told)(args...);
            return;
        }
        // The listener's fault is the terminal's: it goes to the listener that is then set (none
        // when the handler ended the session, and this object with it), not to the API.
        const std::weak_ptr<const bool> alive = m_alive;
        // deliverTrapped runs the first lambda and, on a fault, passes the fault's message to the
        // second.
        deliverTrapped(
            [&] {
                (to->*told)(args...);
                return true;
            },
            [this, &alive](const QString &fault) {
                // With this object gone, or no listener set, the fault goes to
                // ClientApiListener::warnOfFault instead.
                if (ClientApiListener *now = alive.expired() ? nullptr : listener())
                    now->faultTrapped(fault);
                else
                    ClientApiListener::warnOfFault(fault);
            });
    })));
}

// m_api is made in the initialiser list, so it exists before listenToApi connects to its events.
OrbitonClientApi::OrbitonClientApi(const platform::Runtime &runtime)
    : m_api(std::make_unique<orbiton::COrbitonClientAPI>(runtime))
{
    listenToApi();
}

OrbitonClientApi::~OrbitonClientApi()
{
    // Disconnects the handlers here, while m_api, which is destroyed after this body, is still
    // whole.
    m_links.clear();
}

void OrbitonClientApi::listenToApi()
{
    orbiton::COrbitonClientAPI &api = *m_api;
    // AllDataAreLoaded below is the one event connected with DropConnection named explicitly.
    tell(api.ServerTime, &ClientApiListener::ServerTime);
    tell(api.SessionDisconnected, &ClientApiListener::SessionDisconnected);
    tell(api.InvalidUsernamePassword, &ClientApiListener::InvalidUsernamePassword);
    tell(api.ConnectionState, &ClientApiListener::ConnectionState);
    tell(api.WaitingMode, &ClientApiListener::WaitingMode);
    tell(api.SymbolPricesChanged, &ClientApiListener::SymbolPricesChanged);
    tell(api.SymbolHighLowChanged, &ClientApiListener::SymbolHighLowChanged);
    tell(api.SymbolsLoaded, &ClientApiListener::SymbolsLoaded);
    tell(api.OpenPositionsLoaded, &ClientApiListener::OpenPositionsLoaded);
    tell(api.PendingOrdersLoaded, &ClientApiListener::PendingOrdersLoaded);
    // The load's completion is all or nothing: a session it could not complete logs in again
    // rather than stay connected without its account in the order panes.
    tell(api.AllDataAreLoaded, &ClientApiListener::AllDataAreLoaded, Faults::DropConnection);
    tell(api.SummariesChanged, &ClientApiListener::SummariesChanged);
    tell(api.PosFloatingPLChanged, &ClientApiListener::PosFloatingPLChanged);
    tell(api.DeleteOpenPosition, &ClientApiListener::DeleteOpenPosition);
    tell(api.UpdateOpenPosition, &ClientApiListener::UpdateOpenPosition);
    tell(api.NewOpenPosition, &ClientApiListener::NewOpenPosition);
    tell(api.NewOrderResult, &ClientApiListener::NewOrderResult);
    tell(api.NewLimitOrderResult, &ClientApiListener::NewLimitOrderResult);
    tell(api.UpdateLimitOrderResult, &ClientApiListener::UpdateLimitOrderResult);
    tell(api.DeleteLimitOrderResult, &ClientApiListener::DeleteLimitOrderResult);
    tell(api.NewSLTPOrderResult, &ClientApiListener::NewSLTPOrderResult);
    tell(api.UpdateSLTPOrderResult, &ClientApiListener::UpdateSLTPOrderResult);
    tell(api.DeleteSLTPOrderResult, &ClientApiListener::DeleteSLTPOrderResult);
    tell(api.MarketOrderAccepted, &ClientApiListener::MarketOrderAccepted);
    tell(api.MarketOrderRejected, &ClientApiListener::MarketOrderRejected);
    tell(api.OrderTimer, &ClientApiListener::OrderTimer);
    tell(api.CloseOrderResult, &ClientApiListener::CloseOrderResult);
    tell(api.NewPendingOrder, &ClientApiListener::NewPendingOrder);
    tell(api.DeletePendingOrder, &ClientApiListener::DeletePendingOrder);
    tell(api.LimitOrderAccepted, &ClientApiListener::LimitOrderAccepted);
    tell(api.LimitOrderCanceledNoMoney, &ClientApiListener::LimitOrderCanceledNoMoney);
    tell(api.LimitOrderCanceledCannotHdg, &ClientApiListener::LimitOrderCanceledCannotHdg);
    tell(api.SlTpOrderAccepted, &ClientApiListener::SlTpOrderAccepted);
    tell(api.SlTpOrderCanceledNoMoney, &ClientApiListener::SlTpOrderCanceledNoMoney);
    tell(api.ServerRouted, &ClientApiListener::ServerRouted);
    tell(api.SessionDropped, &ClientApiListener::SessionDropped);
    tell(api.PriceRefused, &ClientApiListener::PriceRefused);
}

void OrbitonClientApi::SetLoginInfo(const QString &Username, const QString &Password, const QString &ServerIP,
                                    qint32 ServerPort)
{
    // The adapter only passes the credentials on and keeps no copy of them.
    m_api->SetLoginInfo(Username, Password, ServerIP, ServerPort);
}

void OrbitonClientApi::Login() { m_api->Login(); }
void OrbitonClientApi::Disconnect() { m_api->Disconnect(); }
bool OrbitonClientApi::LogedOn() const { return m_api->LogedOn(); }
qint32 OrbitonClientApi::SelectedAccountID() const { return m_api->SelectedAccountID(); }

ClientApi::CallingResultsEnum OrbitonClientApi::SelectAccount(qint32 AccountID)
{
    return m_api->SelectAccount(AccountID);
}

ClientApi::CallingResultsEnum OrbitonClientApi::AccountSummaries(qint32 AccountID, double &Balance, double &FltPL,
                                                                 double &Credit, double &Equity, double &marginReq,
                                                                 double &MarginLevel, double &EffMargin)
{
    // The reference outputs are handed straight to the API, so the caller's variables are written
    // by it.
    return m_api->AccountSummaries(AccountID, Balance, FltPL, Credit, Equity, marginReq, MarginLevel, EffMargin);
}

qint32 OrbitonClientApi::SymbolsCount() const { return m_api->SymbolsCount(); }

// The optional from the API is returned as it is, absent or not.
std::optional<ClientApi::COSymbol> OrbitonClientApi::SymbolByIndex(qint32 Index) const
{
    return m_api->SymbolByIndex(Index);
}

std::optional<ClientApi::COSymbol> OrbitonClientApi::SymbolByID(qint32 ID) const { return m_api->SymbolByID(ID); }

std::optional<ClientApi::COSymbol> OrbitonClientApi::SymbolByName(const QString &Name) const
{
    return m_api->SymbolByName(Name);
}

qint32 OrbitonClientApi::OpenPositionsCount() const { return m_api->OpenPositionsCount(); }

std::optional<ClientApi::COOpenPosition> OrbitonClientApi::OpenPositionByIndex(qint32 Index) const
{
    return m_api->OpenPositionByIndex(Index);
}

std::optional<ClientApi::COOpenPosition> OrbitonClientApi::OpenPositionByTicket(qint32 Ticket) const
{
    return m_api->OpenPositionByTicket(Ticket);
}

qint32 OrbitonClientApi::OrdersCount() const { return m_api->OrdersCount(); }

std::optional<ClientApi::COOrder> OrbitonClientApi::OrderByIndex(qint32 Index) const
{
    return m_api->OrderByIndex(Index);
}

std::optional<ClientApi::COOrder> OrbitonClientApi::OrderByID(qint32 OrderID) const
{
    return m_api->OrderByID(OrderID);
}

double OrbitonClientApi::GMTOffset() const { return m_api->GMTOffset(); }
double OrbitonClientApi::ServerGMTOffset() const { return m_api->ServerGMTOffset(); }
double OrbitonClientApi::LimitOffset(qint32 SymbolID) const { return m_api->LimitOffset(SymbolID); }
double OrbitonClientApi::StopOffset(qint32 SymbolID) const { return m_api->StopOffset(SymbolID); }

ClientApi::CallingResultsEnum OrbitonClientApi::NewMarketOrder(OperationTypeEnum BuySell, qint32 SymbolID,
                                                               double Lots, const QString &TransTag,
                                                               const QString &Note)
{
    return m_api->NewMarketOrder(BuySell, SymbolID, Lots, TransTag, Note);
}

ClientApi::CallingResultsEnum OrbitonClientApi::NewLimitOrder(OperationTypeEnum OrderType, qint32 SymbolID,
                                                              double Lots, double AtPrice, const QVariant &SL,
                                                              const QVariant &TP, const QString &TransTag,
                                                              const QString &Note)
{
    return m_api->NewLimitOrder(OrderType, SymbolID, Lots, AtPrice, SL, TP, TransTag, Note);
}

ClientApi::CallingResultsEnum OrbitonClientApi::UpdateLimitOrder(qint32 OrderID, double Lots, double NewPrice,
                                                                 const QVariant &SL, const QVariant &TP,
                                                                 const QString &TransTag, const QString &Note)
{
    return m_api->UpdateLimitOrder(OrderID, Lots, NewPrice, SL, TP, TransTag, Note);
}

ClientApi::CallingResultsEnum OrbitonClientApi::DeleteLimitOrder(const QString &OrderIDs, const QString &TransTag)
{
    return m_api->DeleteLimitOrder(OrderIDs, TransTag);
}

ClientApi::CallingResultsEnum OrbitonClientApi::NewSLTPOrder(qint32 Ticket, double Lots, const QVariant &SL,
                                                             const QVariant &TP, const QString &TransTag)
{
    return m_api->NewSLTPOrder(Ticket, Lots, SL, TP, TransTag);
}

ClientApi::CallingResultsEnum OrbitonClientApi::UpdateSLTPOrder(qint32 OrderID, double Lots, const QVariant &SL,
                                                                const QVariant &TP, const QString &TransTag)
{
    return m_api->UpdateSLTPOrder(OrderID, Lots, SL, TP, TransTag);
}

ClientApi::CallingResultsEnum OrbitonClientApi::DeleteSLTPOrder(const QString &OrderIDs, const QString &TransTag)
{
    return m_api->DeleteSLTPOrder(OrderIDs, TransTag);
}

ClientApi::CallingResultsEnum OrbitonClientApi::CloseMarketOrder(const QString &Tickets, const QString &Lots,
                                                                 const QString &TransTag)
{
    return m_api->CloseMarketOrder(Tickets, Lots, TransTag);
}

ClientApi::CallingResultsEnum OrbitonClientApi::AcceptOrder(qint32 OrderID) { return m_api->AcceptOrder(OrderID); }
ClientApi::CallingResultsEnum OrbitonClientApi::RejectOrder(qint32 OrderID) { return m_api->RejectOrder(OrderID); }

ClientApiFactory orbitonClientApiFactory()
{
    // Each call of the returned function makes a fresh adapter, and with it a new API object, for
    // the given runtime.
    return [](const platform::Runtime &runtime) -> std::unique_ptr<ClientApi> {
        return std::make_unique<OrbitonClientApi>(runtime);
    };
}

} // namespace marvane
