#include "terminal/sessions/orbiton_client_api.h"

#include "client_api/facade/client_api.h"
#include "platform/stage_meter.h"

namespace marvane {

template <typename... From, typename... To>
void OrbitonClientApi::relay(platform::Event<From...> &from, platform::Event<To...> &to)
{
    using Link = typename platform::Event<From...>::ScopedConnection;
    m_links.push_back(std::make_shared<Link>(from.connect([&to](From... args) {
        const platform::StageScope stage(platform::StageMeter::Handlers);
        to.raise(args...);
    })));
}

OrbitonClientApi::OrbitonClientApi(const platform::Runtime &runtime)
    : m_api(std::make_unique<orbiton::COrbitonClientAPI>(runtime))
{
    relayEvents();
}

OrbitonClientApi::~OrbitonClientApi()
{
    m_links.clear();
}

void OrbitonClientApi::relayEvents()
{
    orbiton::COrbitonClientAPI &api = *m_api;
    relay(api.ServerTime, ServerTime);
    relay(api.SessionDisconnected, SessionDisconnected);
    relay(api.InvalidUsernamePassword, InvalidUsernamePassword);
    relay(api.ConnectionState, ConnectionState);
    relay(api.WaitingMode, WaitingMode);
    relay(api.SymbolPricesChanged, SymbolPricesChanged);
    relay(api.SymbolHighLowChanged, SymbolHighLowChanged);
    relay(api.SymbolsLoaded, SymbolsLoaded);
    relay(api.OpenPositionsLoaded, OpenPositionsLoaded);
    relay(api.PendingOrdersLoaded, PendingOrdersLoaded);
    relay(api.AllDataAreLoaded, AllDataAreLoaded);
    relay(api.SummariesChanged, SummariesChanged);
    relay(api.PosFloatingPLChanged, PosFloatingPLChanged);
    relay(api.DeleteOpenPosition, DeleteOpenPosition);
    relay(api.UpdateOpenPosition, UpdateOpenPosition);
    relay(api.NewOpenPosition, NewOpenPosition);
    relay(api.NewOrderResult, NewOrderResult);
    relay(api.NewLimitOrderResult, NewLimitOrderResult);
    relay(api.UpdateLimitOrderResult, UpdateLimitOrderResult);
    relay(api.DeleteLimitOrderResult, DeleteLimitOrderResult);
    relay(api.NewSLTPOrderResult, NewSLTPOrderResult);
    relay(api.UpdateSLTPOrderResult, UpdateSLTPOrderResult);
    relay(api.DeleteSLTPOrderResult, DeleteSLTPOrderResult);
    relay(api.MarketOrderAccepted, MarketOrderAccepted);
    relay(api.MarketOrderRejected, MarketOrderRejected);
    relay(api.OrderTimer, OrderTimer);
    relay(api.CloseOrderResult, CloseOrderResult);
    relay(api.NewPendingOrder, NewPendingOrder);
    relay(api.DeletePendingOrder, DeletePendingOrder);
    relay(api.LimitOrderAccepted, LimitOrderAccepted);
    relay(api.LimitOrderCanceledNoMoney, LimitOrderCanceledNoMoney);
    relay(api.LimitOrderCanceledCannotHdg, LimitOrderCanceledCannotHdg);
    relay(api.SlTpOrderAccepted, SlTpOrderAccepted);
    relay(api.SlTpOrderCanceledNoMoney, SlTpOrderCanceledNoMoney);
    relay(api.ServerRouted, ServerRouted);
}

void OrbitonClientApi::SetLoginInfo(const QString &Username, const QString &Password, const QString &ServerIP,
                                    qint32 ServerPort)
{
    m_api->SetLoginInfo(Username, Password, ServerIP, ServerPort);
}

void OrbitonClientApi::Login() { m_api->Login(); }
void OrbitonClientApi::Disconnect() { m_api->Disconnect(); }
bool OrbitonClientApi::LogedOn() const { return m_api->LogedOn(); }

ClientApi::CallingResultsEnum OrbitonClientApi::SelectAccount(qint32 AccountID)
{
    return m_api->SelectAccount(AccountID);
}

ClientApi::CallingResultsEnum OrbitonClientApi::AccountSummaries(qint32 AccountID, double &Balance, double &FltPL,
                                                                 double &Credit, double &Equity, double &marginReq,
                                                                 double &MarginLevel, double &EffMargin)
{
    return m_api->AccountSummaries(AccountID, Balance, FltPL, Credit, Equity, marginReq, MarginLevel, EffMargin);
}

qint32 OrbitonClientApi::SymbolsCount() const { return m_api->SymbolsCount(); }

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
    return [](const platform::Runtime &runtime) -> std::unique_ptr<ClientApi> {
        return std::make_unique<OrbitonClientApi>(runtime);
    };
}

} // namespace marvane
