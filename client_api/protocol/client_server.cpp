/*
 * Decides which reply tokens this protocol class decodes: a fixed table of the 45 claimed tokens,
 * kept in ascending order and searched by HasThisToken.
 */
#include "client_api/protocol/client_server.h"

#include "trading/infrastructure/tokens_enum.h"

#include <algorithm>
#include <array>

namespace orbiton {

namespace {

// The tokens whose answers this class decodes, in ascending order.
constexpr std::array<qint16, 45> kClaimedTokens = {
    kestro::GETOPENPOS_TOKEN, kestro::START_MARKET_TOKEN, kestro::GET_ALL_SYMBOLS_TOKEN, kestro::GET_SUMMARIES_TOKEN,
    kestro::NEW_ORDER_TOKEN, kestro::ACCEPT_ORDER_TOKEN, kestro::REJECT_ORDER_TOKEN, kestro::TIMER_EXPIRED_TOKEN,
    kestro::GET_PENDING_ORDERS_TOKEN, kestro::CLOSE_POS_ORDER_TOKEN, kestro::NEW_LIMIT_ORDER_TOKEN,
    kestro::UPDATE_LIMIT_ORDER_TOKEN, kestro::DELETE_LIMIT_ORDER_TOKEN, kestro::NEW_SL_TP_TOKEN,
    kestro::DELETE_SL_TP_ORDER_TOKEN, kestro::GET_ACCOUNT_HISTORY_TOKEN, kestro::CLOSE_HEDGE_TOKEN,
    kestro::GET_DELIVERY_ITEMS_TOKEN, kestro::GET_PRIVS_TOKEN, kestro::NEW_POSITION_TOKEN,
    kestro::CLOSE_POSITION_TOKEN, kestro::NEW_DELIVERY_ITEM_TOKEN, kestro::CHAT_ON_TOKEN, kestro::CHAT_OFF_TOKEN,
    kestro::DLR_ACCEPT_MARKET_ORDER_TOKEN, kestro::DLR_REJECT_MARKET_ORDER_TOKEN,
    kestro::DLR_CHANGE_MARKET_ORDER_TOKEN, kestro::UPDATE_DELIVERY_ITEM_TOKEN, kestro::DELETE_DELIVERY_ITEM_TOKEN,
    kestro::NEW_CLIENT_TOKEN, kestro::NEW_OFFICE_TOKEN, kestro::NEW_ACCOUNT_TOKEN, kestro::UPDATE_SL_TP_ORDER_TOKEN,
    kestro::CHANGE_CLIENT_PARAM_TOKEN, kestro::GET_FLOATING_STATUS_TOKEN, kestro::GET_ALL_DEALERS_TOKEN,
    kestro::CHANGE_SYMBOL_FACTORS_TOKEN, kestro::TRANSFER_CLIENT_TOKEN, kestro::NEW_OTHER_CLIENT_TOKEN,
    kestro::GET_ACCOUNT_COMPLEMENT_DATA_TOKEN, kestro::GET_VARIABLES_TOKEN, kestro::BROADCAST_SMS_TOKEN,
    kestro::SWITCH_ORDER_TOKEN, kestro::GET_CLIENTS_TOKEN, kestro::GET_ACCOUNTS2_TOKEN,
};
// binary_search is only correct on a sorted range, so this check turns a token added out of order
// into a build error instead of a token that is never claimed.
static_assert(std::is_sorted(kClaimedTokens.begin(), kClaimedTokens.end()));

} // namespace

CClientServer::CClientServer() = default;
CClientServer::~CClientServer() = default;

bool CClientServer::HasThisToken(qint16 vToken)
{
    // About six comparisons for 45 entries; any token absent from the table, including an unknown
    // value, gives false.
    return std::binary_search(kClaimedTokens.begin(), kClaimedTokens.end(), vToken);
}

} // namespace orbiton
