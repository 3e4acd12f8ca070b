#include "terminal/sessions/client_api_manager.h"

#include "platform/fault.h"
#include "terminal/app/terminal.h"
#include "terminal/panes/frm_limit_order.h"
#include "terminal/sessions/frm_price_changed.h"

namespace marvane {

CClientAPIManager::CClientAPIManager(Terminal &terminal, std::unique_ptr<ClientApi> api)
    : m_terminal(terminal), m_api(std::move(api))
{
    if (!m_api)
        throw platform::Fault(platform::FaultKind::InvalidArgument, QStringLiteral("A session needs an API object"));
    connectEvents();
}

CClientAPIManager::~CClientAPIManager()
{
    // Handlers first, so that what the API reports while it disconnects reaches no one.
    m_connections.clear();
    m_api->Disconnect();
}

template <typename... Args, typename Handler>
void CClientAPIManager::listen(platform::Event<Args...> &event, Handler handler)
{
    using Scoped = typename platform::Event<Args...>::ScopedConnection;
    auto connection = std::make_shared<Scoped>(
        event.connect([this, handler](Args... args) { (this->*handler)(std::forward<Args>(args)...); }));
    m_connections.push_back(std::move(connection));
}

void CClientAPIManager::connectEvents()
{
    ClientApi &api = *m_api;
    listen(api.ServerTime, &CClientAPIManager::CLAPICLASS_ServerTime);
    listen(api.SessionDisconnected, &CClientAPIManager::CLAPICLASS_SessionDisconnected);
    listen(api.InvalidUsernamePassword, &CClientAPIManager::CLAPICLASS_InvalidUsernamePassword);
    listen(api.ConnectionState, &CClientAPIManager::CLAPICLASS_ConnectionState);
    listen(api.WaitingMode, &CClientAPIManager::CLAPICLASS_WaitingMode);
    listen(api.SymbolPricesChanged, &CClientAPIManager::CLAPICLASS_SymbolPricesChanged);
    listen(api.SymbolHighLowChanged, &CClientAPIManager::CLAPICLASS_SymbolHighLowChanged);
    listen(api.SymbolsLoaded, &CClientAPIManager::CLAPICLASS_SymbolsLoaded);
    listen(api.OpenPositionsLoaded, &CClientAPIManager::CLAPICLASS_OpenPositionsLoaded);
    listen(api.PendingOrdersLoaded, &CClientAPIManager::CLAPICLASS_PendingOrdersLoaded);
    listen(api.AllDataAreLoaded, &CClientAPIManager::CLAPICLASS_AllDataAreLoaded);
    listen(api.SummariesChanged, &CClientAPIManager::CLAPICLASS_SummariesChanged);
    listen(api.PosFloatingPLChanged, &CClientAPIManager::CLAPICLASS_PosFloatingPLChanged);
    listen(api.DeleteOpenPosition, &CClientAPIManager::CLAPICLASS_DeleteOpenPosition);
    listen(api.UpdateOpenPosition, &CClientAPIManager::CLAPICLASS_UpdateOpenPosition);
    listen(api.NewOpenPosition, &CClientAPIManager::CLAPICLASS_NewOpenPosition);
    listen(api.NewOrderResult, &CClientAPIManager::CLAPICLASS_NewOrderResult);
    listen(api.NewLimitOrderResult, &CClientAPIManager::CLAPICLASS_NewLimitOrderResult);
    listen(api.UpdateLimitOrderResult, &CClientAPIManager::CLAPICLASS_UpdateLimitOrderResult);
    listen(api.DeleteLimitOrderResult, &CClientAPIManager::CLAPICLASS_DeleteLimitOrderResult);
    listen(api.NewSLTPOrderResult, &CClientAPIManager::CLAPICLASS_NewSLTPOrderResult);
    listen(api.UpdateSLTPOrderResult, &CClientAPIManager::CLAPICLASS_UpdateSLTPOrderResult);
    listen(api.DeleteSLTPOrderResult, &CClientAPIManager::CLAPICLASS_DeleteSLTPOrderResult);
    listen(api.MarketOrderAccepted, &CClientAPIManager::CLAPICLASS_MarketOrderAccepted);
    listen(api.MarketOrderRejected, &CClientAPIManager::CLAPICLASS_MarketOrderRejected);
    listen(api.OrderTimer, &CClientAPIManager::CLAPICLASS_OrderTimer);
    listen(api.CloseOrderResult, &CClientAPIManager::CLAPICLASS_CloseOrderResult);
    listen(api.NewPendingOrder, &CClientAPIManager::CLAPICLASS_NewPendingOrder);
    listen(api.DeletePendingOrder, &CClientAPIManager::CLAPICLASS_DeletePendingOrder);
    listen(api.LimitOrderAccepted, &CClientAPIManager::CLAPICLASS_LimitOrderAccepted);
    listen(api.LimitOrderCanceledNoMoney, &CClientAPIManager::CLAPICLASS_LimitOrderCanceledNoMoney);
    listen(api.LimitOrderCanceledCannotHdg, &CClientAPIManager::CLAPICLASS_LimitOrderCanceledCannotHdg);
    listen(api.SlTpOrderAccepted, &CClientAPIManager::CLAPICLASS_SlTpOrderAccepted);
    listen(api.SlTpOrderCanceledNoMoney, &CClientAPIManager::CLAPICLASS_SlTpOrderCanceledNoMoney);
    listen(api.ServerRouted, &CClientAPIManager::CLAPICLASS_ServerRouted);
}

frmPriceChanged &CClientAPIManager::PriceChanged()
{
    if (!m_oPriceChanged)
        m_oPriceChanged = std::make_unique<frmPriceChanged>(m_terminal);
    return *m_oPriceChanged;
}

} // namespace marvane
