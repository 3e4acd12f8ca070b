/*
 * Builds an account with empty position and order sets and tears its parts down on release or
 * destruction; the released flag is set before anything is let go.
 */
#include "trading/model/account.h"

#include "trading/model/model_numbers.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"
#include "trading/model/summaries.h"

namespace kestro {

CAccount::CAccount()
    : m_openPositions(std::make_shared<COpenPositions>())
    , m_orders(std::make_shared<COrders>())
{
}

CAccount::~CAccount()
{
    // The qualified call runs this class's own teardown, not any override, since the object is
    // being destroyed.
    CAccount::Deallocate();
}

QString CAccount::IndexKey() const
{
    return idKey(m_accountId);
}

void CAccount::Deallocate()
{
    m_released = true;
    SafeRelease(m_summeryInfo);
    SafeRelease(m_openPositions);
    SafeRelease(m_orders);
    m_client.reset();
}

} // namespace kestro
