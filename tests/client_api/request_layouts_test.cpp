// The layout of every request: its token, p1 to pN exactly, and "!&NS&!" in the rest.

#include "tests/client_api/api_session.h"

#include "client_api/protocol/client_server.h"
#include "tests/support/request_recorder.h"
#include "trading/infrastructure/tokens_enum.h"

#include <functional>

using orbiton::CClientServer;
using namespace kestro;

namespace {

// One row of the table: a label, a lambda that makes exactly one request on a fresh CClientServer,
// the token that request must carry, and the parameters expected at positions 1 to N. The test
// pads the parameters with "!&NS&!" up to 50 before comparing, so a row lists only the leading
// positions it fixes.
struct Layout
{
    // Printed with every failed expectation. The text before its first space is counted as the
    // request method in the coverage check, so extra rows for a method already covered must start
    // with that method's name.
    const char *name;
    std::function<void(CClientServer &)> send;
    qint16 token;
    QStringList params; // p1 ... pN; the rest must be "!&NS&!"
};

// Builds "s1" to "s50". ChangeSymbolSettings uses it both as its arguments and as its expected
// parameters, so all 50 positions must reach the wire unchanged and in order, with no filler left
// at the end.
QStringList fiftyTexts()
{
    QStringList texts;
    for (int i = 1; i <= 50; ++i)
        texts << QStringLiteral("s%1").arg(i);
    // Index 13 holds "s14". Blanking it checks that an empty argument in the middle is sent as an
    // empty parameter and is not replaced by the filler text.
    texts[13] = QString(); // an empty one stays empty
    return texts;
}

// Built once, on the first call, as a function-local static and returned by reference. The rows
// record where the API reorders, inserts or reformats arguments. For example, GetAccountHistory(5,
// 6, "F", "T", "A", "X") must send " 5", " 6", "A", "X", "F", "T": the last two texts come before
// the first two, and both numbers get a leading space.
const QList<Layout> &layouts()
{
    static const QList<Layout> table = {
        // loading and status
        {"GetVariables", [](CClientServer &a) { a.GetVariables("CLIENTAPI", 12); }, GET_VARIABLES_TOKEN,
         {"CLIENTAPI", "12"}},
        {"GetPrivs", [](CClientServer &a) { a.GetPrivs(12, "CLIENT"); }, GET_PRIVS_TOKEN, {"12", "CLIENT"}},
        {"GetPrivs empty text", [](CClientServer &a) { a.GetPrivs(12, ""); }, GET_PRIVS_TOKEN, {"12", ""}},
        {"GetAllSymbols", [](CClientServer &a) { a.GetAllSymbols(3, "CLIENT", 12); }, GET_ALL_SYMBOLS_TOKEN,
         {"3", "CLIENT", "12"}},
        {"GetClients", [](CClientServer &a) { a.GetClients(3); }, GET_CLIENTS_TOKEN, {"3"}},
        {"GetAccounts", [](CClientServer &a) { a.GetAccounts(-3); }, GET_ACCOUNTS2_TOKEN, {"-3"}},
        {"StartMarket", [](CClientServer &a) { a.StartMarket(); }, START_MARKET_TOKEN, {}},
        {"GetAccComplementData", [](CClientServer &a) { a.GetAccComplementData(12, 34); },
         GET_ACCOUNT_COMPLEMENT_DATA_TOKEN, {" 12", "34"}},
        {"GetAccSummaries", [](CClientServer &a) { a.GetAccSummaries(0, -34); }, GET_SUMMARIES_TOKEN, {" 0", "-34"}},
        {"GetOpenPositions", [](CClientServer &a) { a.GetOpenPositions(-1, 7); }, GETOPENPOS_TOKEN, {"-1", "7"}},
        {"GetPendingOrders", [](CClientServer &a) { a.GetPendingOrders(8, 9); }, GET_PENDING_ORDERS_TOKEN,
         {" 8", "9"}},
        {"GetAccountHistory", [](CClientServer &a) { a.GetAccountHistory(5, 6, "F", "T", "A", "X"); },
         GET_ACCOUNT_HISTORY_TOKEN, {" 5", " 6", "A", "X", "F", "T"}},
        {"GetAllDealers", [](CClientServer &a) { a.GetAllDealers(); }, GET_ALL_DEALERS_TOKEN, {"-1"}},
        {"GetFloatingStatus", [](CClientServer &a) { a.GetFloatingStatus(0); }, GET_FLOATING_STATUS_TOKEN,
         {"0", "", "", "", "1"}},
        // trading
        {"NewOrder",
         [](CClientServer &a) {
             // The expected list swaps arguments 7 and 8, so 12 is sent before 0.125. 0.125 is
             // sent as "0.12" and SellType as "-1". The row after it expects 2500 as "2500", so
             // whole values get no decimals, and the missing delivery items argument is sent as
             // "".
             a.NewOrder(1, 2, 3, SellType, 0.5, 1.2345, 0.125, 12, "12:00:01", "12:00:02", "tag", "note", "d1,d2");
         },
         NEW_ORDER_TOKEN,
         {"1", "2", "3", "-1", "0.5", "1.2345", "12", "0.12", "12:00:01", "12:00:02", "tag", "note", "d1,d2"}},
        {"NewOrder without delivery items",
         [](CClientServer &a) { a.NewOrder(1, 2, 3, BuyType, 2, 1500, 2500, 12, "", "", "", ""); }, NEW_ORDER_TOKEN,
         {"1", "2", "3", "1", "2", "1500", "12", "2500", "", "", "", "", ""}},
        {"CloseOrder",
         [](CClientServer &a) {
             // Here 0.125 is sent in full as "0.125", unlike NewOrder. A "0" that matches no
             // argument is inserted at position 10, before the two times and the tag.
             a.CloseOrder(1, 2, "10,11", "3,3", "1.1,1.2", "1,1", "0.5,1", 12, 0.125, "t1", "t2", "tag");
         },
         CLOSE_POS_ORDER_TOKEN,
         {"1", "2", "10,11", "3,3", "1.1,1.2", "1,1", "0.5,1", "12", "0.125", "0", "t1", "t2", "tag"}},
        {"NewLimitOrder dealer",
         [](CClientServer &a) {
             // BuyStopType is sent as "2", the null QVariant as "", and DEALER_USER_TYPE as "1". A
             // "1" that matches no argument follows the 9 at position 11; the client row below
             // expects "0" there.
             a.NewLimitOrder(1, 2, 3, 0.5, 1.25, BuyStopType, 1.2, QVariant(), DEALER_USER_TYPE, 9, "t1", "t2", "tag",
                             "note");
         },
         NEW_LIMIT_ORDER_TOKEN,
         {"1", "2", "3", "0.5", "1.25", "2", "1.2", "", "1", "9", "1", "t1", "t2", "tag", "note"}},
        {"NewLimitOrder client",
         [](CClientServer &a) {
             // Here the null QVariant is the first price and "1.5" the second. SellStopType is
             // sent as "-2" and CLIENT_USER_TYPE as "2".
             a.NewLimitOrder(1, 2, 3, 1, 1.25, SellStopType, QVariant(), "1.5", CLIENT_USER_TYPE, 9, "", "", "", "");
         },
         NEW_LIMIT_ORDER_TOKEN, {"1", "2", "3", "1", "1.25", "-2", "", "1.5", "2", "9", "0", "", "", "", ""}},
        {"UpdateLimitOrder",
         [](CClientServer &a) {
             // 0.75 moves from argument 8 to position 11, after the 9. A "1" that matches no
             // argument is inserted at position 6.
             a.UpdateLimitOrder(1, 2, 30, 4, 1.5, 1.4, 1.6, 0.75, DEALER_USER_TYPE, 9, "t1", "t2", "tag", "note");
         },
         UPDATE_LIMIT_ORDER_TOKEN,
         {"1", "2", "30", "4", "1.5", "1", "1.4", "1.6", "1", "9", "0.75", "t1", "t2", "tag", "note"}},
        {"DeleteLimitOrder", [](CClientServer &a) { a.DeleteLimitOrder(1, 2, "30,31,32", WEB_SERVER_TYPE, 9, "tag"); },
         DELETE_LIMIT_ORDER_TOKEN, {"1", "2", "30,31,32", "5", "9", "0", "tag"}},
        {"NewSLTPOrder",
         [](CClientServer &a) {
             // The null QVariant becomes "", and a trailing "1" follows the 9 for a dealer. The
             // UpdateSLTPOrder client row below instead inserts "0" at position 6 and adds no
             // trailing value.
             a.NewSLTPOrder(1, 2, 40, 4, 0.5, 1.1, QVariant(), DEALER_USER_TYPE, 9, "t1", "t2", "tag");
         },
         NEW_SL_TP_TOKEN, {"1", "2", "40", "4", "0.5", "1.1", "", "1", "9", "1", "t1", "t2", "tag"}},
        {"UpdateSLTPOrder",
         [](CClientServer &a) {
             a.UpdateSLTPOrder(1, 2, 41, 4, 0.25, QVariant(), 1.3, CLIENT_USER_TYPE, 9, "t1", "t2", "tag");
         },
         UPDATE_SL_TP_ORDER_TOKEN, {"1", "2", "41", "4", "0.25", "0", "", "1.3", "2", "9", "t1", "t2", "tag"}},
        {"DeleteSLTPOrder", [](CClientServer &a) { a.DeleteSLTPOrder(1, 2, "41,42", DEALER_USER_TYPE, 9, "tag"); },
         DELETE_SL_TP_ORDER_TOKEN, {"1", "2", "41,42", "1", "9", "1", "tag"}},
        {"ClientAcceptOrder", [](CClientServer &a) { a.ClientAcceptOrder(1, 2, 50, 1.2345, 12); }, ACCEPT_ORDER_TOKEN,
         {"1", "2", "50", "1.2345", "12"}},
        {"ClientRejectOrder", [](CClientServer &a) { a.ClientRejectOrder(1, 2, 50); }, REJECT_ORDER_TOKEN,
         {"1", "2", "50"}},
        {"TimerExpired", [](CClientServer &a) { a.TimerExpired(1, 2, 50); }, TIMER_EXPIRED_TOKEN, {"1", "2", "50"}},
        {"CloseHedge", [](CClientServer &a) { a.CloseHedge(1, 2, 60, 61, 0.5, 1.25, DEALER_USER_TYPE, 9); },
         CLOSE_HEDGE_TOKEN, {"1", "2", "60", "61", "0.5", "1.25", "1", "9", "1"}},
        // back office and dealer
        {"NewPosition",
         [](CClientServer &a) { a.NewPosition("1", "2", "3", "-1", "0.5", "1.25", 1, 0.375, 2.5, 9, "note", "d"); },
         NEW_POSITION_TOKEN, {"1", "2", "3", "-1", "0.5", "1.25", "", "9", "1", "0.38", "2.5", "note", "d"}},
        {"NewPosition without force or items",
         [](CClientServer &a) { a.NewPosition("", "", "", "", "", "", 0, 0.125, 0, 9, ""); }, NEW_POSITION_TOKEN,
         {"", "", "", "", "", "", "", "9", "1", "0.12", "0", "", ""}},
        {"ClosePosition",
         [](CClientServer &a) { a.ClosePosition(1, 2, 70, 0.5, 1.25, 1.5, 1, -3.5, 0, 0.375, 9); },
         CLOSE_POSITION_TOKEN, {"1", "2", "70", "0.5", "1.25", "1.5", "", "9", "1", "-3.5", "0", "0.38"}},
        {"ExecuteTransfer", [](CClientServer &a) { a.ExecuteTransfer(5, 6); }, TRANSFER_CLIENT_TOKEN, {"5", "6"}},
        {"BroadcastMessage", [](CClientServer &a) { a.BroadcastMessage(5, " hello, all "); }, BROADCAST_MSG_TOKEN,
         {"5", " hello, all "}},
        {"SendSMS", [](CClientServer &a) { a.SendSMS(5, "sms"); }, BROADCAST_SMS_TOKEN, {"5", "sms"}},
        {"GetDeliveryItems", [](CClientServer &a) { a.GetDeliveryItems(3); }, GET_DELIVERY_ITEMS_TOKEN, {"3"}},
        {"AddDeliveryItems", [](CClientServer &a) { a.AddDeliveryItems(3, "i", "l", "n", "d", "2.5", true); },
         NEW_DELIVERY_ITEM_TOKEN, {"3", "i", "l", "n", "d", "2.5", "1"}},
        {"UpdateDeliveryItem", [](CClientServer &a) { a.UpdateDeliveryItem(3, "i", "", "n", "d", "w", false); },
         UPDATE_DELIVERY_ITEM_TOKEN, {"3", "i", "", "n", "d", "w", "0"}},
        {"DeleteDeliveryItem", [](CClientServer &a) { a.DeleteDeliveryItem(3, "i"); }, DELETE_DELIVERY_ITEM_TOKEN,
         {"3", "i"}},
        {"ChangeSymbolSettings",
         [](CClientServer &a) {
             // A separate call from the expected-parameter fiftyTexts() call, so the two lists are
             // compared as equal values.
             const QStringList s = fiftyTexts();
             a.ChangeSymbolSettings(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11], s[12],
                                    s[13], s[14], s[15], s[16], s[17], s[18], s[19], s[20], s[21], s[22], s[23], s[24],
                                    s[25], s[26], s[27], s[28], s[29], s[30], s[31], s[32], s[33], s[34], s[35], s[36],
                                    s[37], s[38], s[39], s[40], s[41], s[42], s[43], s[44], s[45], s[46], s[47], s[48],
                                    s[49]);
         },
         CHANGE_SYMBOL_FACTORS_TOKEN, fiftyTexts()},
        {"DisconnectSession", [](CClientServer &a) { a.DisconnectSession(CLIENT_USER_TYPE, 77); },
         DISCONNECT_SESSION_TOKEN, {"2", "77"}},
        {"ChangeParam", [](CClientServer &a) { a.ChangeParam(4, MaxLotsType, true, "100", "3,4"); },
         CHANGE_CLIENT_PARAM_TOKEN, {"4", "3,4", "8", "1", "100"}},
        {"CreateClient",
         [](CClientServer &a) {
             // The two booleans are sent as "1" and "0", in argument order.
             a.CreateClient(4, "f", "s", "t", "l", "u", "p", "tel", "mob", "tpw", "pop", "fax", "mail", "addr", true,
                            false, "country", "tag");
         },
         NEW_CLIENT_TOKEN,
         {"4", "f", "s", "t", "l", "u", "p", "tel", "mob", "tpw", "pop", "fax", "mail", "addr", "1", "0", "country",
          "tag"}},
        {"CreateOffice",
         [](CClientServer &a) {
             // The expected list has 17 entries, so the "tag" argument never reaches the wire and
             // position 18 holds the filler.
             a.CreateOffice(4, "office", 1.5, 2.5, 3, "un", "pw", true, false, true, "ph", "fax", "mob", "tf", "pob",
                            "mail", "addr", "tag");
         },
         NEW_OFFICE_TOKEN,
         {"4", "office", "1.5", "2.5", "3", "un", "pw", "1", "0", "1", "ph", "fax", "mob", "tf", "pob", "mail",
          "addr"}},
        {"CreateGroup",
         [](CClientServer &a) {
             // The single false argument follows two "1" values that match no argument, at
             // positions 5 to 7. The tag is not sent.
             a.CreateGroup(4, "group", "un", "pw", false, "ph", "fax", "mob", "tf", "pob", "mail", "addr", "tag");
         },
         NEW_OTHER_CLIENT_TOKEN,
         {"4", "group", "un", "pw", "1", "1", "0", "ph", "fax", "mob", "tf", "pob", "mail", "addr"}},
        {"CreateAccount",
         [](CClientServer &a) {
             // CoverageAccountType is sent as "2", and an empty parameter is inserted at position
             // 5. The last boolean is moved after the tag, to position 11.
             a.CreateAccount(4, 40, CoverageAccountType, 1000.5, true, false, 9, true, false, "tag");
         },
         NEW_ACCOUNT_TOKEN, {"4", "40", "2", "1000.5", "", "1", "0", "9", "1", "tag", "0"}},
        {"CreateAccount margin account",
         [](CClientServer &a) { a.CreateAccount(4, 40, DemoAccountType, 0, false, true, 9, false, true, ""); },
         NEW_ACCOUNT_TOKEN, {"4", "40", "0", "0", "", "0", "1", "9", "0", "", "1"}},
        {"SwitchOrder", [](CClientServer &a) { a.SwitchOrder(80, 81); }, SWITCH_ORDER_TOKEN, {"80", "81"}},
        {"GetReport", [](CClientServer &a) { a.GetReport(4, "a,b"); }, GET_REPORT_TOKEN, {" 4", "a,b"}},
        {"ChatOn", [](CClientServer &a) { a.ChatOn(12); }, CHAT_ON_TOKEN, {"12"}},
        {"ChatOff", [](CClientServer &a) { a.ChatOff(12); }, CHAT_OFF_TOKEN, {"12"}},
        {"AcceptOrder", [](CClientServer &a) { a.AcceptOrder(1, 2, 3, MarketOrderType, 9); },
         DLR_ACCEPT_MARKET_ORDER_TOKEN, {"1", "2", "1", "3", "9"}},
        {"RejectOrder", [](CClientServer &a) { a.RejectOrder(1, 2, 3, LimitOrderType, 9, "too late"); },
         DLR_REJECT_MARKET_ORDER_TOKEN, {"1", "2", "2", "3", "9", "too late"}},
        {"ChangeOrder", [](CClientServer &a) { a.ChangeOrder(1, 2, 3, MarketOrderType, 1.2345, true, SellType, 9); },
         DLR_CHANGE_MARKET_ORDER_TOKEN, {"1", "2", "1", "3", "9", "1.2345", "1", "-1"}},
    };
    // Every test run after the first gets the same table without rebuilding it.
    return table;
}

// Each row gets its own recorder and CClientServer, so a request left over from one row cannot be
// counted for the next.
TEST(RequestLayouts, EveryRequestHasItsTokenAndParameterPositions)
{
    QSet<QString> methods;
    for (const Layout &layout : layouts()) {
        testsupport::RequestRecorder recorder;
        CClientServer api;
        // Must come before send, or the request does not reach the recorder and the count check
        // fails.
        api.SetEventManager(recorder.eventManager());
        layout.send(api);
        // ASSERT stops the whole test at the first row that sends no request or more than one,
        // because recorder.last() would then be wrong or meaningless.
        ASSERT_EQ(recorder.count(), 1) << layout.name;
        const auto request = recorder.last();
        EXPECT_EQ(request.token, layout.token) << layout.name;
        QStringList expected = layout.params;
        // Pads with the filler up to 50 entries. Every row lists at most 50 parameters, so nothing
        // is cut off.
        expected.resize(50, QStringLiteral("!&NS&!"));
        EXPECT_EQ(request.params, expected) << layout.name;
        // Takes only the first word of the label, so "NewOrder" and "NewOrder without delivery
        // items" count as one method.
        methods.insert(QString::fromLatin1(layout.name).section(QLatin1Char(' '), 0, 0));
    }
    // A row for a new request method must raise this count. Another row for a method already
    // counted leaves it unchanged.
    EXPECT_EQ(methods.size(), 48); // every request method has a row
}

} // namespace
