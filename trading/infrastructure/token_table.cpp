/*
 * Builds the protocol token table once from three compiled-in arrays: a catalog of id, name and
 * log label, and two included lists of id and wire text. The constructor copies catalog labels
 * into an array indexed by id. It then copies wire texts from the given list, followed by the
 * generated list, and records each nonzero id under its wire text in a hash for reverse lookup.
 * instance() builds the single table on first use; the three lookups then only read the two arrays
 * and the hash. Every id in the three arrays has to lie from 0 to Size - 1, because the
 * constructor indexes std::array with operator[], which does no range check.
 */
#include "trading/infrastructure/token_table.h"

#include "platform/fault.h"

namespace kestro {

namespace {

// One entry of an included wire-string list: the id and its text as a C string, which the
// constructor reads as Latin-1, so each byte becomes one character.
struct WireString
{
    qint32 id;
    const char *text;
};

// Applied first by the constructor. An id that the generated list also names ends up with the
// generated text in m_wire, while the reverse hash keeps mapping both texts to that id.
const WireString kGivenWireStrings[] = {
#include "trading/infrastructure/token_wire_strings_given.inc"
};

// Applied second, so its texts overwrite the given ones id by id. If two ids in either list share
// one text, the hash keeps the id inserted last.
const WireString kGeneratedWireStrings[] = {
#include "trading/infrastructure/token_wire_strings_generated.inc"
};

// Kept in ascending id order with gaps, for example 15 to 100 and 146 to 152; an id in a gap keeps
// an empty label, which label() turns into UNDEFINED. Labels need not be unique: 135 and 255 both
// read Update open position, and 264 and 305 both read Client parameter, so labels serve display
// only and are never looked up in reverse.
const TokenInfo kCatalog[] = {
    {0, "UNDEFINED", "UNDEFINED"},
    {1, "LOGIN_TOKEN", "Logging on"},
    {2, "RESULT_LOST_TOKEN", "Lost result"},
    {3, "RESULT_OK_TOKEN", "Confirmed"},
    {4, "RESULT_TOKEN", "Result"},
    {5, "ERROR_TOKEN", "ERROR"},
    {6, "RESULT_COUNT_TOKEN", "COUNT"},
    {7, "NO_ROWS_TOKEN", "No results"},
    {8, "CONNECT_HANDCHAKE_TOKEN", "Handshake"},
    {9, "MESSAGE_TOKEN", "Message"},
    {10, "SESSION_LOGGED_ON_TOKEN", "New session"},
    {11, "SESSION_LOGGED_OFF_TOKEN", "Remove session"},
    {12, "DISCONNECT_TOKEN", "Disconnect"},
    {13, "TIME_TOKEN", "DateTime"},
    {14, "ROUT_SERVER_TOKEN", "Change server"},
    {101, "GET_PRICES_TOKEN", "Requesting prices"},
    {102, "GETOPENPOS_TOKEN", "Requesting open trades"},
    {103, "START_MARKET_TOKEN", "Begin sending prices"},
    {104, "GET_ALL_SYMBOLS_TOKEN", "Requesting symbols info"},
    {105, "GET_ACCOUNTS_TOKEN", "Requesting accounts"},
    {106, "GET_SUMMARIES_TOKEN", "Requesting account summaries"},
    {107, "NEW_ORDER_TOKEN", "New market order"},
    {108, "ACCEPT_ORDER_TOKEN", "Client accepted order"},
    {109, "REJECT_ORDER_TOKEN", "Client rejected order"},
    {110, "TIMER_EXPIRED_TOKEN", "Order expired"},
    {111, "GET_PENDING_ORDERS_TOKEN", "Requesting pending orders"},
    {112, "KILL_ORDER_TOKEN", "Killing order"},
    {113, "CLOSE_POS_ORDER_TOKEN", "Close market order"},
    {114, "GET_ONE_POS_TOKEN", "Requesting one position"},
    {115, "NEW_LIMIT_ORDER_TOKEN", "New limit/stop order"},
    {116, "UPDATE_LIMIT_ORDER_TOKEN", "Update limit/stop order"},
    {117, "DELETE_LIMIT_ORDER_TOKEN", "Delete limit/stop order"},
    {118, "GET_SL_TP_TOKEN", "Requesting SL/TP orders"},
    {119, "NEW_SL_TP_TOKEN", "New SL/TP order"},
    {120, "DELETE_SL_TP_ORDER_TOKEN", "Delete SL/TP order"},
    {121, "GET_ACCOUNT_HISTORY_TOKEN", "Requesting account history"},
    {122, "GET_STMT_ACCOUNTS_TOKEN", "Requesting statement accounts"},
    {123, "GET_STMT_ACC_TRANS_TOKEN", "Requesting statement transactions"},
    {124, "GET_STMT_ACC_POS_TOKEN", "Requesting statement positions"},
    {125, "ACCOUNT_CREATED_TOKEN", "Account created"},
    {126, "CHANGE_PASSWORD_TOKEN", "Change password"},
    {127, "CLOSE_HEDGE_TOKEN", "Close by hedge"},
    {128, "GET_SYMBOL_HISTORY_TOKEN", "Requesting symbol history"},
    {129, "SEND_SUMMARY_SMS_TOKEN", "Send summary SMS"},
    {130, "GET_DELIVERY_ITEMS_TOKEN", "Requesting delivey items"},
    {131, "BROADCAST_MSG_TOKEN", "Broadcast message"},
    {132, "GET_PRIVS_TOKEN", "Requesting privileges"},
    {133, "NEW_POSITION_TOKEN", "Manual new position"},
    {134, "CLOSE_POSITION_TOKEN", "Manual close position"},
    {135, "UPDATE_POSITION_TOKEN", "Update open position"},
    {136, "NEW_DELIVERY_ITEM_TOKEN", "New delivey item"},
    {137, "CHAT_ON_TOKEN", "Switch chatting on"},
    {138, "CHAT_OFF_TOKEN", "Switch chatting off"},
    {139, "MARKET_ORDER_RECIEVED_TOKEN", "Market order is received"},
    {140, "DLR_ACCEPT_MARKET_ORDER_TOKEN", "Dealer accepted order"},
    {141, "DLR_REJECT_MARKET_ORDER_TOKEN", "Dealer rejected order"},
    {142, "DLR_CHANGE_MARKET_ORDER_TOKEN", "Dealer re-quoted order"},
    {143, "UPDATE_DELIVERY_ITEM_TOKEN", "Update delivey item"},
    {144, "DELETE_DELIVERY_ITEM_TOKEN", "Delete delivey item"},
    {145, "ACCOUNT_TRANS_TOKEN", "Make money transaction"},
    {153, "NEW_CLIENT_TOKEN", "Create client"},
    {154, "GET_CLIENT_INFO_TOKEN", "Requesting client info"},
    {155, "UPDATE_CLIENT_INFO_TOKEN", "Update client info"},
    {156, "NEW_OFFICE_TOKEN", "Create office"},
    {157, "GET_OFFICE_INFO_TOKEN", "Requesting office info"},
    {158, "UPDATE_OFFICE_INFO_TOKEN", "Update office info"},
    {159, "DELETE_CLIENT_TOKEN", "Delete client"},
    {160, "NEW_ACCOUNT_TOKEN", "Create account"},
    {161, "UPDATE_ACCOUNT_TOKEN", "Update account"},
    {162, "DELETE_ACCOUNT_TOKEN", "Delete account"},
    {163, "GET_CLOSE_POS_TOKEN", "Requesting closed positions"},
    {164, "UPDATE_CLOSE_POS_TOKEN", "Update close position"},
    {165, "DELETE_POSITION_TOKEN", "Delete position"},
    {166, "DELETE_CLOSE_POS_TOKEN", "Delete close position"},
    {167, "UPDATE_ACCOUNT_TRANS_TOKEN", "Update money transaction"},
    {168, "DELETE_ACCOUNT_TRANS_TOKEN", "Delete money transaction"},
    {169, "UPDATE_SL_TP_ORDER_TOKEN", "Update SL/TP order"},
    {170, "SEND_MAIL_TO_UN_TOKEN", "Send mail to user"},
    {171, "GET_MAIL_TOKEN", "Requesting mail"},
    {172, "DELETE_MAIL_TOKEN", "Delete mail"},
    {173, "GET_ALL_MAILS_TOKEN", "Requesting all mails"},
    {174, "NEW_ALERT_TOKEN", "New alert"},
    {175, "UPDATE_ALERT_TOKEN", "Update alert"},
    {176, "DELETE_ALERT_TOKEN", "Delete alert"},
    {177, "GENERATE_DEMO_ACCOUNT", "Open demo account"},
    {178, "CHANGE_CLIENT_PARAM_TOKEN", "Update client parameter"},
    {179, "TRANSFER_DEALER_TOKEN", "Move dealer"},
    {180, "GET_FLOATING_STATUS_TOKEN", "Requesting floating status"},
    {181, "GET_SETTLED_STATUS_TOKEN", "Requesting settled status"},
    {182, "GET_ONLINE_SESSIONS_TOKEN", "Requesting online sessions"},
    {183, "GET_CLIENT_PARAM_TOKEN", "Requesting client parameters"},
    {184, "ADD_NEW_DEALER_TOKEN", "Create dealer"},
    {185, "DELETE_DEALER_TOKEN", "Delete dealer"},
    {186, "GET_DEALER_GENERAL_PARAM_TOKEN", "Requesting dealer general settings"},
    {187, "GET_DEALER_SYMBOLS_PARAM_TOKEN", "Requesting dealer symbols settings"},
    {188, "GET_DEALER_PRIVS_PARAM_TOKEN", "Requesting dealer privileges"},
    {189, "CHANGE_DEALER_PARAM_TOKEN", "Update dealer settings"},
    {190, "GET_DEALER_INFO_TOKEN", "Requesting dealer info"},
    {191, "UPDATE_DEALER_INFO_TOKEN", "Update dealer info"},
    {192, "GET_ALL_DEALERS_TOKEN", "Requesting dealers info"},
    {193, "GET_DEPARTMENTS_TOKEN", "Requesting departments"},
    {194, "SEND_MAIL_TO_DEP_TOKEN", "Send mail to department"},
    {201, "GET_TRANS_LOG_TOKEN", "Requesting transaction log"},
    {202, "GET_REPORT_TOKEN", "Requesting report"},
    {203, "GET_SYMBOLS_FACTORS_TOKEN", "Requesting symbol settings"},
    {204, "CHANGE_SYMBOL_FACTORS_TOKEN", "Change symbol settings"},
    {205, "DISCONNECT_SESSION_TOKEN", "Disconnect session"},
    {206, "DISCONNECT_ALL_SESSIONS_TOKEN", "Disconnect all sessions"},
    {207, "GET_GENERAL_FACTORS_TOKEN", "Requesting general settings"},
    {208, "CHANGE_GENERAL_FACTORS_TOKEN", "Change general settings"},
    {209, "NEW_HOLIDAY_TOKEN", "New holiday"},
    {210, "DELETE_HOLIDAY_TOKEN", "Delete holiday"},
    {211, "GET_HOLIDAYS_TOKEN", "Requesting holidays"},
    {212, "SUBMIT_HOLIDAY_DATA_TOKEN", "Submit holiday data"},
    {213, "GET_HOLIDAY_SYMBOLS_TOKEN", "Requesting holiday symbols"},
    {214, "TRANSFER_CLIENT_TOKEN", "Move client"},
    {215, "NEW_OTHER_CLIENT_TOKEN", "Create group"},
    {216, "UPDATE_OTHER_CLIENT_TOKEN", "Update group"},
    {217, "GET_OTHER_CLIENT_INFO_TOKEN", "Requesting group info"},
    {218, "GET_WEEK_SCHEDUAL_FLAGS_TOKEN", "Requesting week schedule"},
    {219, "UPDATE_WEEK_SCHEDUAL_FLAGS_TOKEN", "Update week schedule"},
    {220, "GET_SMS_EMAIL_CONFIG_TOKEN", "Requesting SMS/e-mail settings"},
    {221, "UPDATE_SMS_EMAIL_CONFIG_TOKEN", "Update SMS/e-mail settings"},
    {222, "GET_SYMBOL_ANALYSIS_TOKEN", "Requesting symbol analysis"},
    {223, "UPDATE_SYMBOL_ANALYSIS_TOKEN", "Update symbol analysis"},
    {224, "GET_ACCOUNT_COMPLEMENT_DATA_TOKEN", "Requesting account remaining data"},
    {225, "SET_FILTER_BANKS_TOKEN", "Set banks filter"},
    {226, "GET_BANKS_INFO_TOKEN", "Requesting banks info"},
    {227, "DELETE_BANK_TOKEN", "Delete bank"},
    {228, "ADD_BANK_TOKEN", "Add bank"},
    {229, "UPDATE_BANK_TOKEN", "Update bank"},
    {230, "GET_STATEMENT_INFO_TOKEN", "Requesting statement info"},
    {231, "GET_ALL_ALERTS_TOKEN", "Requesting alerts"},
    {243, "MARKET_DATA_TOKEN", "Prices"},
    {245, "ORDER_AUDIT_TOKEN", "Order status changed"},
    {248, "MARKET_ORDER_TOKEN", "Market order"},
    {249, "ACCOUNT_LIQUIDATED_TOKEN", "Account liquidated"},
    {250, "SUMMARIES_CHANGED_TOKEN", "Summaries is changed"},
    {251, "NEW_ACCOUNT_HISTORY_TOKEN", "New account history"},
    {252, "DELETE_ACCOUNT_HISTORY_TOKEN", "Delete account history"},
    {253, "NEW_OPEN_POSITION_TOKEN", "New open position"},
    {254, "DELETE_OPEN_POSITION_TOKEN", "Delete open position"},
    {255, "UPDATE_OPEN_POSITION_TOKEN", "Update open position"},
    {256, "CLOSE_OPEN_POSITION_TOKEN", "Close open position"},
    {257, "DELETE_POS_LIQ_TOKEN", "Delete close position"},
    {259, "NEW_PENDING_ORDER_TOKEN", "New pending order"},
    {260, "DELETE_PENDING_ORDER_TOKEN", "Delete pending order"},
    {261, "STOP_FEED_TOKEN", "Stop feed"},
    {262, "SET_OFFSETS_TOKEN", "Set offsets"},
    {263, "GET_STMT_PENDING_ORDERS_TOKEN", "Requesting statement pending orders"},
    {264, "CLIENT_PARAMETER_TOKEN", "Client parameter"},
    {265, "CLIENT_PARAMETERS_TOKEN", "Client parameters"},
    {266, "NEW_MAIL_TOKEN", "New mail"},
    {267, "MAIL_DELETED_TOKEN", "Mail deleted"},
    {268, "TRANS_LOG_TOKEN", "New transaction log"},
    {269, "NEW_SERVER_TICK_TOKEN", "New server tick"},
    {272, "DEALER_DELETED_TOKEN", "Dealer deleted"},
    {273, "DEALER_ADDED_TOKEN", "Dealer added"},
    {274, "DEALER_UPDATED_TOKEN", "Dealer updated"},
    {275, "CLEARE_HISTORY_FILES_TOKEN", "UNDEFINED"},
    {276, "NEW_HIGH_LOW_TOKEN", "High/Low"},
    {277, "SET_FEEDS_OPTIONS_TOKEN", "Set feeds options"},
    {278, "ADD_FEED_TOKEN", "Add feed"},
    {279, "DELETE_FEED_TOKEN", "Delete feed"},
    {280, "UPDATE_FEED_TOKEN", "Update feed"},
    {281, "GET_FEEDS_TOKEN", "Requesting feeds"},
    {282, "ACTIVE_FEED_TOKEN", "Activate feed"},
    {283, "GET_FEEDS_OPTIONS_TOKEN", "Requesting feeds options"},
    {284, "LIMIT_ORDER_UPDATED_TOKEN", "Limit/stop order updated"},
    {285, "SLTP_ORDER_UPDATED_TOKEN", "SL/TP order updated"},
    {286, "POSITIONS_CLOSED_BY_HEDGE_TOKEN", "Positions closed by hedge"},
    {287, "SEND_TO_CHAT_TOKEN", "Send to chat"},
    {288, "GET_DEMO_ACC_TEMPLATE_TOKEN", "Requesting demo account template"},
    {289, "SET_DEMO_ACC_TEMPLATE_TOKEN", "Set demo account template"},
    {290, "GET_UNITS_TOKEN", "Requesting units"},
    {291, "NEW_UNIT_TOKEN", "New unit"},
    {292, "DELETE_UNIT_TOKEN", "Delete unit"},
    {293, "UPDATE_UNIT_TOKEN", "Update unit"},
    {294, "GET_GENERAL_CLIENT_PARAM_TOKEN", "Requesting general client parameters"},
    {295, "COPY_PARAM_TOKEN", "Copy parameters"},
    {296, "GET_SYMBOL_HISTORY_SCROLL_TOKEN", "Requesting symbol history page"},
    {297, "GET_SYMBOL_HALF_TICK_TOKEN", "Requesting symbol half ticks"},
    {298, "GET_NEWS_HEADLINES_TOKEN", "Requesting news headlines"},
    {299, "NEWS_TOKEN", "News"},
    {300, "GET_NEWS_BODY_TOKEN", "Requesting news body"},
    {301, "GET_QRB_CODES_TOKEN", "Requesting QRB codes"},
    {302, "GET_QRB_GROUPS_TOKEN", "Requesting QRB groups"},
    {303, "CHANGE_POS_COLUMN_TOKEN", "Change position column"},
    {304, "CHANGE_SUMMARIES_ONE_VAL_TOKEN", "Change one summary value"},
    {305, "CLIENT_ONE_PARAMETER_TOKEN", "Client parameter"},
    {306, "GET_VARIABLES_TOKEN", "Requesting general variables"},
    {307, "GET_ALL_SUMMARIES_TOKEN", "Requesting all summaries"},
    {308, "NEW_SYMBOL_TOKEN", "New symbol"},
    {309, "TRANSFER_SYMBOL_TOKEN", "Move symbol"},
    {310, "DELETE_SYMBOL_TOKEN", "Delete symbol"},
    {311, "BROADCAST_SMS_TOKEN", "Broadcast SMS"},
    {312, "SWITCH_ORDER_TOKEN", "Switch order to another dealer"},
    {313, "GET_CLIENTS_TOKEN", "Requesting clients"},
    {314, "GET_ACCOUNTS2_TOKEN", "Requesting accounts2"},
    {315, "ACCEPT_TERMS_TOKEN", "Accept terms"},
    {317, "MW_DATA_TOKEN", "Market watch data"},
};

// Returned by label() for any number without a stored label; the text equals the catalog label of
// ids 0 and 275, so a caller cannot tell those two ids apart from unknown numbers by their label.
const char *const kUndefinedLabel = "UNDEFINED";

} // namespace

// A span over the static catalog array, so it stays valid for the whole run; it reads kCatalog
// directly and does not need instance().
std::span<const TokenInfo> TokenTable::catalog()
{
    return kCatalog;
}

// The function-local static is built on the first call only, and the language makes that
// construction happen once even when several threads make the first call together; every later
// call returns the same const object, so callers can only read it.
const TokenTable &TokenTable::instance()
{
    static const TokenTable table;
    return table;
}

TokenTable::TokenTable()
{
    // Labels go in first; each index that the catalog does not name keeps a default-constructed
    // empty QString.
    for (const auto &info : kCatalog)
        m_label[info.id] = QString::fromLatin1(info.label);

    // Stores each text at its id, replacing any text stored earlier for that id, then records the
    // id under the text. QHash::insert replaces an existing key, so the last id to claim a given
    // text wins.
    auto fill = [this](std::span<const WireString> strings) {
        for (const auto &w : strings) {
            m_wire[w.id] = QString::fromLatin1(w.text);
            // Id 0 stays out of the hash because idOfWireString also returns 0 for a text it does
            // not know; looking up id 0's own text therefore still gives 0, through the default
            // value.
            if (w.id != 0)
                m_idByWire.insert(m_wire[w.id], w.id);
        }
    };
    // The order matters: the given list goes first and the generated list second, so the generated
    // texts are the ones wireString returns.
    fill(kGivenWireStrings);
    fill(kGeneratedWireStrings);
}

// Range-checked lookup. An index inside the table returns its stored text, which is empty where no
// list named that id; for example 50 gives empty text, while -1 or 351 raise a Subscript fault
// instead of reading outside the array.
QString TokenTable::wireString(qint32 id) const
{
    if (id < 0 || id >= Size)
        throw platform::Fault(platform::FaultKind::Subscript,
                              QStringLiteral("Token id %1 is outside the token table").arg(id));
    return m_wire[id];
}

// Never throws: a number outside 0 to 350, an id in a catalog gap, or an empty stored label all
// give UNDEFINED. For example 15 gives UNDEFINED from the gap, 500 gives it from the range check,
// and 107 gives New market order.
QString TokenTable::label(qint32 id) const
{
    if (id < 0 || id >= Size || m_label[id].isEmpty())
        return QString::fromLatin1(kUndefinedLabel);
    return m_label[id];
}

// Matches the whole text exactly and with case, so a trailing space or different letter case finds
// nothing and yields 0. The view is copied into a QString only to serve as the hash key.
qint32 TokenTable::idOfWireString(QStringView text) const
{
    return m_idByWire.value(text.toString(), 0);
}

} // namespace kestro
