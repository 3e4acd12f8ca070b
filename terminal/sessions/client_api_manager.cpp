/*
 * Builds and ends one account session around its API object and keeps the queue of requests
 * awaiting answers. Sent requests are queued, answers take off the oldest of their kind, and
 * whatever is left when answers are lost becomes NoAnswer refusals.
 */
#include "terminal/sessions/client_api_manager.h"

#include "platform/fault.h"
#include "terminal/app/terminal.h"
#include "terminal/sessions/client_api_managers.h"
#include "terminal/sessions/frm_main.h"
#include "terminal/sessions/frm_price_changed.h"

#include <algorithm>
#include <utility>

namespace marvane {

CClientAPIManager::CClientAPIManager(Terminal &terminal, std::unique_ptr<ClientApi> api)
    : m_terminal(terminal), m_api(std::move(api))
{
    // Checked before setListener, which would otherwise be called through a null pointer.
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
    // Made on first use and owned by the session, so later calls return the same dialog.
    if (!m_oPriceChanged)
        m_oPriceChanged = std::make_unique<frmPriceChanged>(m_terminal);
    return *m_oPriceChanged;
}

void CClientAPIManager::requestSent(RequestRefusals::Request request, std::optional<qint32> number)
{
    m_awaiting.push_back(SentRequest{request, number});
}

void CClientAPIManager::requestAnswered(RequestRefusals::Request request)
{
    // Only the oldest waiting request of that kind is taken off, and an answer with none waiting
    // changes nothing.
    const auto found = std::find_if(m_awaiting.begin(), m_awaiting.end(),
                                    [request](const SentRequest &sent) { return sent.request == request; });
    if (found != m_awaiting.end())
        m_awaiting.erase(found);
}

void CClientAPIManager::answersLost()
{
    if (m_awaiting.empty())
        return;
    RequestRefusals &refusals = m_terminal.frmMain().Clients().Refusals();
    // std::exchange empties the queue before the refusals go out, so each waiting request is
    // reported once and the queue starts empty for the next connection.
    for (const SentRequest &sent : std::exchange(m_awaiting, {}))
        refusals.refuse({sent.request, sent.number, m_lAccount, RequestRefusals::Reason::NoAnswer, {}});
}

} // namespace marvane
