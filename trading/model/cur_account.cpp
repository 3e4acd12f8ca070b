/*
 * Keeps three owner sets, one each for accounts with open positions, accounts with orders and
 * clients with alerts, and updates them as items and owners are deleted. When a position, order or
 * alert is deleted, its owner leaves the matching set unless the owner still holds another item of
 * that kind on the deleted item's symbol. Deleting an account or a client removes it from its sets
 * without any check. Each handler first checks that its set is present before removing from it.
 */
#include "trading/model/cur_account.h"

#include "platform/fault.h"
#include "trading/model/alerts.h"
#include "trading/model/client.h"
#include "trading/model/client_param.h"
#include "trading/model/model_numbers.h"
#include "trading/model/open_position.h"
#include "trading/model/orders.h"
#include "trading/model/symbol.h"

#include <optional>
#include <type_traits>

namespace kestro {

namespace {

// Raises the missing-object fault when there is no symbol.
qint32 symbolIdOf(const std::shared_ptr<CSymbol> &symbol)
{
    if (!symbol)
        objectNotSet();
    return symbol->ID();
}

// A missing parameter object, or a parameter object without a symbol, raises the same fault.
qint32 symbolIdOf(const std::shared_ptr<CClientParam> &param)
{
    if (!param)
        objectNotSet();
    return symbolIdOf(param->Symbol());
}

// A position and an order reach their symbol through the client's parameter object, and an alert
// reaches it directly.
qint32 symbolIdOf(const COpenPosition &p) { return symbolIdOf(p.SymbolParam()); }
qint32 symbolIdOf(const COrder &o) { return symbolIdOf(o.SymbolParam()); }
qint32 symbolIdOf(const CAlert &a) { return symbolIdOf(a.Symbol()); }

// The id that tells one item from another in its owner's list: the ticket, the order id or the
// alert id.
qint32 idOf(const COpenPosition &p) { return p.Ticket(); }
qint32 idOf(const COrder &o) { return o.OrderId(); }
qint32 idOf(const CAlert &a) { return a.ID(); }

// The symbol id of an item that still reaches a symbol; none for one whose symbol was deleted.
template <typename Item>
std::optional<qint32> symbolIdIfAny(const Item &item)
{
    // Returns an empty result instead of raising a fault, so listed items whose symbol is gone are
    // skipped.
    if constexpr (std::is_same_v<Item, CAlert>) {
        return item.Symbol() ? std::optional<qint32>(item.Symbol()->ID()) : std::nullopt;
    } else {
        const auto &param = item.SymbolParam();
        const auto symbol = param ? param->Symbol() : nullptr;
        return symbol ? std::optional<qint32>(symbol->ID()) : std::nullopt;
    }
}

// Whether the owner's items hold another item (other id) on the deleted item's symbol. Items
// whose symbol was deleted are on no symbol and do not count.
template <typename Items, typename Item>
bool holdsAnotherOnSymbol(const Items &items, const Item &deleted)
{
    // The deleted item must still reach a symbol; otherwise symbolIdOf raises a fault before the
    // owner's sets change.
    const qint32 id = idOf(deleted);
    const qint32 symbolId = symbolIdOf(deleted);
    for (const auto &item : items.Items()) {
        // Skipping by id lets the deleted item be ignored whether or not it is still listed. An
        // empty optional never equals symbolId. Example: an account holds tickets 7 and 9 on
        // symbol 3; deleting 7 finds ticket 9, so the account stays in its set.
        if (idOf(*item) != id && symbolIdIfAny(*item) == symbolId)
            return true;
    }
    return false;
}

// Raises a fault when either pointer is missing, then returns the owner for reading.
template <typename Owner, typename Item>
const Owner &required(const std::shared_ptr<Owner> &owner, const std::shared_ptr<Item> &item)
{
    if (!owner || !item)
        objectNotSet();
    return *owner;
}

} // namespace

// All three sets start empty.
CCurAccount::CCurAccount()
    : m_accountsHavePositions(std::make_shared<CAccountRefs>())
    , m_accountsHaveOrders(std::make_shared<CAccountRefs>())
    , m_clientsHaveAlerts(std::make_shared<CClientRefs>())
{
}

CCurAccount::~CCurAccount()
{
    // The qualified call runs this class's release step.
    CCurAccount::Deallocate();
}

void CCurAccount::PositionDeleted(const std::shared_ptr<CAccount> &vAccount, const std::shared_ptr<COpenPosition> &vPos)
{
    // A missing account or position raises a fault before any set changes.
    const CAccount &account = required(vAccount, vPos);
    // An account with no position set counts as holding no other position.
    if (account.OpenPositions() && holdsAnotherOnSymbol(*account.OpenPositions(), *vPos))
        return;
    if (m_accountsHavePositions)
        m_accountsHavePositions->Remove(account.IndexKey());
}

void CCurAccount::OrderDeleted(const std::shared_ptr<CAccount> &vAccount, const std::shared_ptr<COrder> &vOrder)
{
    const CAccount &account = required(vAccount, vOrder);
    if (account.Orders() && holdsAnotherOnSymbol(*account.Orders(), *vOrder))
        return;
    if (m_accountsHaveOrders)
        m_accountsHaveOrders->Remove(account.IndexKey());
}

void CCurAccount::AlertDeleted(const std::shared_ptr<CClient> &vClient, const std::shared_ptr<CAlert> &vAlert)
{
    const CClient &client = required(vClient, vAlert);
    // Clients are keyed by the decimal text of their client id.
    if (client.Alerts() && holdsAnotherOnSymbol(*client.Alerts(), *vAlert))
        return;
    if (m_clientsHaveAlerts)
        m_clientsHaveAlerts->Remove(idKey(client.ClientID()));
}

// The client id is unused; both account sets are keyed by the text of the account id alone.
void CCurAccount::AccountDeleted(qint32, qint32 vAccount)
{
    const QString key = idKey(vAccount);
    if (m_accountsHavePositions)
        m_accountsHavePositions->Remove(key);
    if (m_accountsHaveOrders)
        m_accountsHaveOrders->Remove(key);
}

void CCurAccount::ClientDeleted(qint32 vClient)
{
    if (m_clientsHaveAlerts)
        m_clientsHaveAlerts->Remove(idKey(vClient));
}

// Releases the three sets.
void CCurAccount::Deallocate()
{
    SafeRelease(m_accountsHavePositions);
    SafeRelease(m_accountsHaveOrders);
    SafeRelease(m_clientsHaveAlerts);
}

} // namespace kestro
