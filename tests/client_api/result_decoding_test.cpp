// The result side: which tokens are claimed, how a one-row answer becomes its typed event,
// and how a row answer is passed on.

#include "tests/client_api/api_session.h"
#include "tests/client_api/event_log.h"

#include "platform/fault.h"
#include "trading/infrastructure/tokens_enum.h"

#include <set>

using namespace kestro;
using apitest::EventLog;

namespace {

// Checks every id from -1 to 1100 against the set, so any extra or missing claim in that range
// fails, and the failure message prints the id.
TEST(HasThisToken, ClaimsExactlyTheTokensItDecodes)
{
    // The claimed tokens, written as numbers. A token that gains a decoder must be added here, and
    // the size check below raised to match.
    const std::set<qint16> claimed = {102, 103, 104, 106, 107, 108, 109, 110, 111, 113, 115, 116, 117, 119, 120,
                                      121, 127, 130, 132, 133, 134, 136, 137, 138, 140, 141, 142, 143, 144, 153,
                                      156, 160, 169, 178, 180, 192, 204, 214, 215, 224, 306, 311, 312, 313, 314};
    // A repeated number in the literal would quietly shrink the set. Checking the count catches
    // that before the loop runs.
    ASSERT_EQ(claimed.size(), 45u);
    orbiton::CClientServer api;
    for (int id = -1; id <= 1100; ++id)
        EXPECT_EQ(api.HasThisToken(qint16(id)), claimed.count(qint16(id)) == 1) << id;
    // Adds explicit unclaimed ids, including the two qint16 limits, which lie outside the loop's
    // range.
    for (qint16 other : {131, 145, 182, 202, 205, 0, 4, -32768, 32767})
        EXPECT_FALSE(api.HasThisToken(other)) << other;
}

// One decoding case: the token, the values as received, and the expected outcome written as a
// single text so that events and faults compare the same way.
struct OneRow
{
    const char *what;
    qint16 token;
    QStringList values;
    QString event; // the logged event, or "Fault:<kind>", or "" for none
};

// Clears the log, then passes the value count as values.size(). A Fault becomes "Fault:" plus its
// kind name, and no event may have been logged before it, so decoding must fail before raising
// anything. Otherwise at most one event is allowed, and value(0) returns "" when none was raised.
QString outcome(orbiton::CClientServer &api, EventLog &log, qint16 token, const QStringList &values)
{
    log.entries.clear();
    try {
        api.OneRowResultreceived(token, qint16(values.size()), values);
    } catch (const platform::Fault &f) {
        EXPECT_TRUE(log.entries.isEmpty()) << "an event before the fault";
        return QStringLiteral("Fault:") + platform::Fault::kindName(f.kind());
    }
    EXPECT_LE(log.entries.size(), 1);
    return log.entries.value(0);
}

// These three texts are built exactly as outcome builds a fault, so cases can compare against them
// directly.
const QString Overflow = QStringLiteral("Fault:") + platform::Fault::kindName(platform::FaultKind::Overflow);
const QString Subscript = QStringLiteral("Fault:") + platform::Fault::kindName(platform::FaultKind::Subscript);
const QString TypeMismatch = QStringLiteral("Fault:") + platform::Fault::kindName(platform::FaultKind::TypeMismatch);

TEST(OneRowDecoding, EveryBranchWithItsConversionsAndLimits)
{
    // Worked examples from the groups below. For the variables answer, values v1, "g,1", 12:00 are
    // logged as g,1|12:00|v1, so value 1 moves to third place. Number parsing turns 2.5 into 2,
    // 3.5 into 4, " 5x" into 5, and "x1" or "" into 0. 2147483648 overflows the first value while
    // -2147483648 fits, and 32768 overflows the 16-bit second value. A complement flag of " 1.0 "
    // reads as True, but an empty flag or "yes" faults.
    const OneRow cases[] = {
        // every branch, each value in place
        {"transfer", TRANSFER_CLIENT_TOKEN, {"1"}, "TransferResultRecieved(1)"},
        {"privileges", GET_PRIVS_TOKEN, {"1,2,3", "44"}, "PrivsRecieved(1,2,3|44)"},
        {"dealer accept", DLR_ACCEPT_MARKET_ORDER_TOKEN, {"1", "55"}, "AcceptResultReceived(1|55)"},
        {"dealer change reads value 2 only", DLR_CHANGE_MARKET_ORDER_TOKEN, {"1e99", "55"}, "ChangeResultReceived(55)"},
        {"dealer reject", DLR_REJECT_MARKET_ORDER_TOKEN, {"-1", "55"}, "RejectResultReceived(-1|55)"},
        {"summaries", GET_SUMMARIES_TOKEN, {"1", "-2.5", "0.5", "-100", "20", "1000", "50", "7"},
         "SummariesResultReceived(1|-2.5|0.5|-100|20|1000|50|7)"},
        {"complement data", GET_ACCOUNT_COMPLEMENT_DATA_TOKEN,
         {"1", "12", "34", "1000.5", "01/02/2026", "1", "0", "3,0.5"},
         "CompDataReceived(1|12|34|1000.5|01/02/2026|True|False|3,0.5)"},
        {"variables, eight values", GET_VARIABLES_TOKEN, {"v1", "g,1", "12:00", "2.5", "3", "4", "1", "139,306"},
         "VariablesRecieved(g,1|12:00|v1|2.5|3|4|True|139,306)"},
        {"chat on", CHAT_ON_TOKEN, {}, "SwitchChatResultRecieved(True)"},
        {"chat off", CHAT_OFF_TOKEN, {"1"}, "SwitchChatResultRecieved(False)"},
        {"new order", NEW_ORDER_TOKEN, {"1", "2", "sys", "0.5", "-1", "1.2345", "3", "tag"},
         "NewOrderResultRecieved(1|2|sys|0.5|-1|1.2345|3|tag)"},
        {"requote accepted", ACCEPT_ORDER_TOKEN,
         {"50", "60", "1.25", "12:00", "1", "0.5", "3", "OP", "61", "4", "40"},
         "AcceptOrderResultRecieved(50|60|1.25|12:00|1|0.5|3|OP|61|4|40)"},
        {"requote rejected", REJECT_ORDER_TOKEN, {"50"}, "RejectOrderResultRecieved(50)"},
        {"timer expired", TIMER_EXPIRED_TOKEN, {"50"}, "TimerExpiredResultRecieved(50)"},
        {"close order", CLOSE_POS_ORDER_TOKEN,
         {"1,1", "P,P", "sys", "4", "40", "10,11", "0.5,1", "1,-1", "1.1,1.2", "3,3", "tag"},
         "CloseOrderResultRecieved(1,1|P,P|sys|4|40|10,11|0.5,1|1,-1|1.1,1.2|3,3|tag)"},
        {"new position", NEW_POSITION_TOKEN, {"1", "sys"}, "NewPosResultRecieved(1|sys)"},
        {"symbol settings", CHANGE_SYMBOL_FACTORS_TOKEN, {"ok"}, "ChangeSymbolSettingsResultRecieved(ok)"},
        {"node parameter", CHANGE_CLIENT_PARAM_TOKEN, {"100"}, "ChangeParamResultRecieved(100)"},
        {"new client", NEW_CLIENT_TOKEN, {"7", "tag"}, "CreateClientResultRecieved(7|tag)"},
        {"new office", NEW_OFFICE_TOKEN, {"8", "tag"}, "CreateOfficeResultRecieved(8|tag)"},
        {"new group", NEW_OTHER_CLIENT_TOKEN, {"9", "tag"}, "CreateGroupResultRecieved(9|tag)"},
        {"new account takes its tag from value 3", NEW_ACCOUNT_TOKEN, {"10", "x", "tag"},
         "CreateAccountResultRecieved(10|tag)"},
        {"close position", CLOSE_POSITION_TOKEN, {"1", "sys", "70"}, "ClosePosResultRecieved(1|sys|70)"},
        {"close by hedge", CLOSE_HEDGE_TOKEN, {"1", "60", "61"}, "CloseByHedgeResultReceived(1|60|61)"},
        {"new entry order", NEW_LIMIT_ORDER_TOKEN, {"1", "sys", "tag"}, "NewLimitOrderResultRecieved(1|sys|tag)"},
        {"entry order change", UPDATE_LIMIT_ORDER_TOKEN, {"1", "sys", "tag"},
         "UpdateLimitOrderResultRecieved(1|sys|tag)"},
        {"entry order cancel", DELETE_LIMIT_ORDER_TOKEN, {"1,0", "30,31", "tag"},
         "DeleteLimitOrderResultRecieved(1,0|30,31|tag)"},
        {"new SL/TP", NEW_SL_TP_TOKEN, {"1", "sys", "tag"}, "NewSLTPOrderResultRecieved(1|sys|tag)"},
        {"SL/TP change", UPDATE_SL_TP_ORDER_TOKEN, {"1", "sys", "tag"}, "UpdateSLTPOrderResultRecieved(1|sys|tag)"},
        {"SL/TP cancel", DELETE_SL_TP_ORDER_TOKEN, {"1", "41", "tag"}, "DeleteSLTPOrderResultRecieved(1|41|tag)"},
        {"SMS", BROADCAST_SMS_TOKEN, {"-2"}, "SendSMSResultReceived(-2)"},
        {"switch order", SWITCH_ORDER_TOKEN, {"-1", "80"}, "SwitchOrderResultReceived(-1|80)"},

        // the last value may be missing; one more is too short
        {"new order without its tag", NEW_ORDER_TOKEN, {"1", "2", "sys", "0.5", "-1", "1.2345", "3"},
         "NewOrderResultRecieved(1|2|sys|0.5|-1|1.2345|3|)"},
        {"new order of six values", NEW_ORDER_TOKEN, {"1", "2", "sys", "0.5", "-1", "1.2345"}, Subscript},
        {"summaries without the last figure", GET_SUMMARIES_TOKEN, {"1", "2", "3", "4", "5", "6", "7"},
         "SummariesResultReceived(1|2|3|4|5|6|7|0)"},
        {"requote accepted without account", ACCEPT_ORDER_TOKEN,
         {"50", "60", "1.25", "12:00", "1", "0.5", "3", "OP", "61", "4"},
         "AcceptOrderResultRecieved(50|60|1.25|12:00|1|0.5|3|OP|61|4|0)"},
        {"close order short by two", CLOSE_POS_ORDER_TOKEN, {"1", "P", "sys", "4", "40", "10", "1", "1", "1.1"},
         Subscript},
        {"transfer without value", TRANSFER_CLIENT_TOKEN, {}, "TransferResultRecieved(0)"},
        {"privileges without value", GET_PRIVS_TOKEN, {}, Subscript},
        {"complement data without params", GET_ACCOUNT_COMPLEMENT_DATA_TOKEN,
         {"1", "12", "34", "1000.5", "d", "1", "0"}, "CompDataReceived(1|12|34|1000.5|d|True|False|)"},

        // lenient numbers: halves to even, leading number, nothing gives 0; range checked
        {"2.5 rounds to 2", NEW_ORDER_TOKEN, {"2.5", "2", "", "", "", "", "", ""},
         "NewOrderResultRecieved(2|2||0|0|0|0|)"},
        {"3.5 rounds to 4", NEW_ORDER_TOKEN, {"3.5", "2", "", "", "", "", "", ""},
         "NewOrderResultRecieved(4|2||0|0|0|0|)"},
        {"no digits read as 0", NEW_ORDER_TOKEN, {"abc", " 5x", "", "x1", "-1y", " .5", "+7", ""},
         "NewOrderResultRecieved(0|5||0|-1|0.5|7|)"},
        {"beyond 32 bits", NEW_ORDER_TOKEN, {"2147483648", "2", "", "", "", "", "", ""}, Overflow},
        {"32-bit limit", TRANSFER_CLIENT_TOKEN, {"-2147483648"}, "TransferResultRecieved(-2147483648)"},
        {"beyond 16 bits", NEW_ORDER_TOKEN, {"1", "32768", "", "", "", "", "", ""}, Overflow},
        {"16-bit result beyond range", GET_SUMMARIES_TOKEN, {"-32769", "", "", "", "", "", "", ""}, Overflow},

        // strict flags of the complement data; the B flag is any number equal to 1
        {"flag texts", GET_ACCOUNT_COMPLEMENT_DATA_TOKEN, {"1", "2", "3", "4", "d", " 1.0 ", "-1", "p"},
         "CompDataReceived(1|2|3|4|d|True|False|p)"},
        {"empty flag", GET_ACCOUNT_COMPLEMENT_DATA_TOKEN, {"1", "2", "3", "4", "d", "", "0", "p"}, TypeMismatch},
        {"flag not a number", GET_ACCOUNT_COMPLEMENT_DATA_TOKEN, {"1", "2", "3", "4", "d", "1", "yes", "p"},
         TypeMismatch},
        {"variables, read-only 1x", GET_VARIABLES_TOKEN, {"v", "g", "t", "", "", "", "1x", "e"},
         "VariablesRecieved(g|t|v|0|0|0|True|e)"},
        {"variables, read-only 2", GET_VARIABLES_TOKEN, {"v", "g", "t", "", "", "", "2", "e"},
         "VariablesRecieved(g|t|v|0|0|0|False|e)"},

        // the variables answer: three values at least, the rest default
        {"variables, three values", GET_VARIABLES_TOKEN, {"v", "g", "t"}, "VariablesRecieved(g|t|v|0|0|0|False|)"},
        {"variables, four values", GET_VARIABLES_TOKEN, {"v", "g", "t", "-5"},
         "VariablesRecieved(g|t|v|-5|0|0|False|)"},
        {"variables, six values", GET_VARIABLES_TOKEN, {"v", "g", "t", "2", "3", "4"},
         "VariablesRecieved(g|t|v|2|3|4|False|)"},
        {"variables, seven values", GET_VARIABLES_TOKEN, {"v", "g", "t", "2", "3", "4", "1"},
         "VariablesRecieved(g|t|v|2|3|4|True|)"},
        {"variables, two values", GET_VARIABLES_TOKEN, {"v", "g"}, Subscript},
        {"variables, one value", GET_VARIABLES_TOKEN, {"v"}, Subscript},

        // one row for a request answered by rows: the answers are out of step
        {"symbols as one row", GET_ALL_SYMBOLS_TOKEN, {"1", "2"}, TypeMismatch},
        {"positions as one row", GETOPENPOS_TOKEN, {}, TypeMismatch},

        // a claimed token without a one-row branch, and a token not claimed
        {"start market", START_MARKET_TOKEN, {"1"}, ""},
        {"a token nobody claims", 999, {"1"}, ""},
    };
    orbiton::CClientServer api;
    EventLog log(api);
    // 40 is the number of events EventLog hooks on this api. ASSERT stops before the cases if that
    // wiring differs, because a missing hook would make a case log nothing.
    ASSERT_EQ(log.eventsListened(), 40);
    // One api and one log are shared by every case; outcome clears the log first, so cases do not
    // see each other's events.
    for (const OneRow &c : cases)
        EXPECT_EQ(outcome(api, log, c.token, c.values), c.event) << c.what;
}

TEST(RowDecoding, EachRowTokenRaisesItsEventWithTheRowsAsReceived)
{
    // Tokens answered with rows, each with the event it raises. The four delivery-item tokens all
    // raise the same event.
    const struct
    {
        qint16 token;
        const char *event;
    } cases[] = {
        {GET_ALL_SYMBOLS_TOKEN, "SymbolsRecieved"},        {GET_ACCOUNTS2_TOKEN, "AccountsRecieved"},
        {GET_CLIENTS_TOKEN, "ClientsRecieved"},            {GET_FLOATING_STATUS_TOKEN, "FloatingStatusRecieved"},
        {GETOPENPOS_TOKEN, "OpenPositionsRecieved"},       {GET_ACCOUNT_HISTORY_TOKEN, "AccountHistoryRecieved"},
        {GET_PENDING_ORDERS_TOKEN, "PendingOrdersRecieved"}, {GET_ALL_DEALERS_TOKEN, "DealersRecieved"},
        {GET_DELIVERY_ITEMS_TOKEN, "DeliveryItemsRecieved"}, {NEW_DELIVERY_ITEM_TOKEN, "DeliveryItemsRecieved"},
        {UPDATE_DELIVERY_ITEM_TOKEN, "DeliveryItemsRecieved"}, {DELETE_DELIVERY_ITEM_TOKEN, "DeliveryItemsRecieved"},
    };
    orbiton::CClientServer api;
    EventLog log(api);
    // The second row has empty cells, which the log prints as "d,,".
    const qdc::ResultRows rows = {{"a", "b", "c"}, {"d", "", ""}};
    for (const auto &c : cases) {
        log.entries.clear();
        // A non-final answer followed by the final empty one. Both must raise the event, with the
        // flag, rows and both counts passed through as given.
        api.MultiRowsResultsreceived(c.token, false, rows, 2, 1);
        api.MultiRowsResultsreceived(c.token, true, {}, 0, 0);
        EXPECT_EQ(log.entries, QStringList({QStringLiteral("%1(False|[a,b,c;d,,]|2|1)").arg(QLatin1String(c.event)),
                                            QStringLiteral("%1(True|[]|0|0)").arg(QLatin1String(c.event))}))
            << c.token;
    }
    // Rows for a one-row token are out of step with the requests; an empty answer to one, rows
    // for start market or for a token nobody claims raise nothing.
    log.entries.clear();
    // Rows arriving for a one-row token must throw Fault. The empty final answer sent right after
    // must neither throw nor log.
    for (qint16 token : {qint16(NEW_ORDER_TOKEN), qint16(GET_VARIABLES_TOKEN)}) {
        EXPECT_THROW(api.MultiRowsResultsreceived(token, false, rows, 2, 1), platform::Fault) << token;
        api.MultiRowsResultsreceived(token, true, {}, 0, 0);
    }
    // Start market is claimed but has no row branch, and 999 is claimed by no one. Both must
    // neither throw nor log.
    for (qint16 token : {qint16(START_MARKET_TOKEN), qint16(999)})
        api.MultiRowsResultsreceived(token, false, rows, 2, 1);
    // Joins the stray entries so they are printed on failure.
    EXPECT_TRUE(log.entries.isEmpty()) << log.entries.join('\n').toStdString();
}

} // namespace
