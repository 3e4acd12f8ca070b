#include "terminal/sessions/client_api_manager.h"

#include "platform/fault.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/frm_price_changed.h"

namespace marvane {

CClientAPIManager::CClientAPIManager(Terminal &terminal, std::unique_ptr<ClientApi> api)
    : m_terminal(terminal), m_api(std::move(api))
{
    if (!m_api)
        throw platform::Fault(platform::FaultKind::InvalidArgument, QStringLiteral("A session needs an API object"));
    m_api->setListener(this);
}

CClientAPIManager::~CClientAPIManager()
{
    // The listener first, so that what the API reports while it disconnects reaches no one.
    m_api->setListener(nullptr);
    m_api->Disconnect();
}

void CClientAPIManager::faultTrapped(const QString &fault)
{
    m_terminal.reportFault(fault, m_lAccount);
}

frmPriceChanged &CClientAPIManager::PriceChanged()
{
    if (!m_oPriceChanged)
        m_oPriceChanged = std::make_unique<frmPriceChanged>(m_terminal);
    return *m_oPriceChanged;
}

} // namespace marvane
