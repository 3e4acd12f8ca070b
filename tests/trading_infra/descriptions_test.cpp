/*
 * Checks the CGenerals lookups that turn codes into display texts or back, plus NVL, the stop-loss
 * marker and the date shapes. Most tests feed a table of codes and expected results through one
 * static function and stream the code into the failure message, so the wrong row is named. Codes
 * outside each known set show that lookup's fallback: some give an empty text, others reuse a
 * listed text. Only the date test builds a CGenerals, giving it a manual clock so "now" is fixed.
 */
#include "trading/infrastructure/generals.h"

#include "platform/fault.h"
#include "tests/support/manual_clock.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace kestro;

namespace {
using Table = std::vector<std::pair<int, const char *>>;
}

TEST(Descriptions, SideTexts)
{
    // 0 and 7 are not listed sides, yet they give Sell and Sell Stop, the same texts as -2.
    const std::vector<std::tuple<int, const char *, const char *>> table = {
        {1, "Buy", "Buy Limit"}, {-1, "Sell", "Sell Limit"}, {2, "Buy", "Buy Stop"},
        {-2, "Sell", "Sell Stop"}, {0, "Sell", "Sell Stop"}, {7, "Sell", "Sell Stop"},
    };
    for (const auto &[code, plain, limitStop] : table) {
        EXPECT_EQ(CGenerals::BuySellDesc(OperationTypeEnum(code), false), plain) << code;
        EXPECT_EQ(CGenerals::BuySellDesc(OperationTypeEnum(code), true), limitStop) << code;
    }
}

TEST(Descriptions, SideCodesFromTexts)
{
    // Matching is exact: lowercase "buy" and "Buy " both give 0, and each Limit text shares its
    // plain side's code.
    const std::vector<std::pair<const char *, int>> table = {
        {"Buy", 1}, {"Buy Limit", 1}, {"Sell", -1}, {"Sell Limit", -1}, {"Buy Stop", 2},
        {"Sell Stop", -2}, {"", 0}, {"buy", 0}, {"Buy ", 0},
    };
    for (const auto &[text, code] : table)
        EXPECT_EQ(CGenerals::BuySellCode(QString::fromLatin1(text)), code) << text;

    // Listed codes map to their negation while 7 gives 0; the opposites are written as text and
    // read with toInt so the table keeps one pair type.
    const Table reversed = {{1, "-1"}, {-1, "1"}, {2, "-2"}, {-2, "2"}, {7, "0"}};
    for (const auto &[code, opposite] : reversed)
        EXPECT_EQ(CGenerals::BuySellRevCode(OperationTypeEnum(code)), QByteArray(opposite).toInt()) << code;
}

TEST(Descriptions, OrderStatusAndUserTexts)
{
    // Code 4 is past the listed order kinds and gives an empty text.
    const Table orders = {{1, "Market Order"}, {2, "Limit/Stop"}, {3, "SL/TP"}, {4, ""}};
    for (const auto &[code, text] : orders)
        EXPECT_EQ(CGenerals::OrderDescription(OrdersTypeEnum(code)), text) << code;

    // Code 9 falls back to Delete, the same text as 3.
    const Table transactions = {{1, "New"}, {2, "Update"}, {3, "Delete"}, {9, "Delete"}};
    for (const auto &[code, text] : transactions)
        EXPECT_EQ(CGenerals::TransactionDesc(TransactionTypeEnum(code)).toString(), text) << code;

    // Codes 3, 6 and 0 all read as Demo Client.
    const Table users = {{1, "Dealer"}, {2, "Client"}, {3, "Demo Client"}, {6, "Demo Client"}, {0, "Demo Client"}};
    for (const auto &[code, text] : users)
        EXPECT_EQ(CGenerals::UserTypeDesc(UserTypeEnum(code)), text) << code;

    // Negative codes mark the outgoing transfers, and 0 has no text.
    const Table transfers = {{1, "Deposit"}, {-1, "Withdrawal"}, {2, "Adjustment"}, {3, "Credit in"},
                             {-3, "Credit out"}, {-4, "Physical Redemption"}, {0, ""}};
    for (const auto &[code, text] : transfers)
        EXPECT_EQ(CGenerals::AccountTransDesc(AccountTransTypeEnum(code)), text) << code;
}

TEST(Descriptions, MarketOrderStatusTexts)
{
    // Several codes share a text: 2 and 21 read Rejected, 19, 20, 22, 119 and 120 read Accepted,
    // and six codes read "Changed - client offline". Code 5 gives nothing.
    const Table table = {
        {1, "New order - Request"}, {2, "Rejected"}, {21, "Rejected"}, {3, "Price Sent - Request"},
        {4, "Sent-Timer expired"}, {10, "New Buy - Request"}, {11, "New Sell - Request"},
        {12, "Liq Buy - Request"}, {13, "Liq Sell - Request"}, {19, "Accepted"}, {20, "Accepted"},
        {22, "Accepted"}, {119, "Accepted"}, {120, "Accepted"}, {30, "Changed - client offline"},
        {31, "Changed - client offline"}, {32, "Changed - client offline"}, {33, "Changed - client offline"},
        {130, "Changed - client offline"}, {131, "Changed - client offline"}, {40, "Changed-client accept"},
        {44, "Changed-Timer expired"}, {45, "Changed-client reject"}, {101, "Client cancel-new"},
        {103, "Client cancel-price sent"}, {-4, "Hedging is not allowed"}, {5, ""},
    };
    for (const auto &[code, text] : table)
        EXPECT_EQ(CGenerals::MarketOrderStatusDesc(MarketOrderStatusEnum(code)), text) << code;
}

TEST(Descriptions, ClientTreeNodeTexts)
{
    // Only with type 3 and sub-code 2 does the third code choose Real, Demo or History Server.
    // Type 2 gives Office even with sub-codes 9 and 9, while type 4, or server kind 4, gives
    // empty.
    const std::vector<std::tuple<int, int, int, const char *>> table = {
        {1, 0, 0, "Client"}, {2, 9, 9, "Office"}, {3, 1, 0, "Group"}, {3, 2, 1, "Real Server"},
        {3, 2, 2, "Demo Server"}, {3, 2, 3, "History Server"}, {3, 2, 4, ""}, {3, 3, 1, ""}, {4, 1, 1, ""},
    };
    for (const auto &[type, sub, sub2, text] : table)
        EXPECT_EQ(CGenerals::ClientDescription(ClientTypeEnum(type), ClientSubTypeEnum(sub),
                                               LogicalServerTypeEnum(sub2)),
                  text)
            << type << sub << sub2;
}

TEST(Descriptions, HistoryAndLogCodes)
{
    // For type 3 the sub-code picks a two-letter transfer code; sub-code 5 and type 4 give empty.
    const std::vector<std::tuple<int, int, const char *>> history = {
        {1, 0, "N"}, {2, 0, "L"}, {3, 1, "DP"}, {3, -1, "WD"}, {3, 2, "AJ"}, {3, 3, "CI"},
        {3, -3, "CO"}, {3, -4, "PR"}, {3, 5, ""}, {4, 1, ""},
    };
    for (const auto &[type, sub, text] : history)
        EXPECT_EQ(CGenerals::AccountHistoryDesc(AccountHistoryTypeEnum(type), qint16(sub)), text) << type << sub;

    // Type 2 appends an integer ticket as "L-1234" and type 4 appends a text ticket as "TP/SL-77".
    // Types 3 and 5 reuse the transfer and side texts for their sub-code.
    const std::vector<std::tuple<int, int, QVariant, const char *>> log = {
        {1, 0, QVariant(), "N"}, {2, 0, 1234, "L-1234"}, {3, -3, QVariant(), "Credit out"},
        {4, 0, QStringLiteral("77"), "TP/SL-77"}, {5, -1, QVariant(), "Sell Limit"}, {5, 2, QVariant(), "Buy Stop"},
        {6, 0, 1, ""},
    };
    for (const auto &[type, sub, ticket, text] : log)
        EXPECT_EQ(CGenerals::TransactionLogDesc(TransactionLogTypeEnum(type), qint16(sub), ticket), text) << type;

    // A QVariant holding nullptr faults for the two types that print a ticket, while type 1 still
    // gives "N".
    const QVariant null = QVariant::fromValue(nullptr);
    EXPECT_THROW(CGenerals::TransactionLogDesc(LiqPositionTransLog, 0, null), platform::Fault);
    EXPECT_THROW(CGenerals::TransactionLogDesc(TakeProfitStopLossTransLog, 0, null), platform::Fault);
    EXPECT_EQ(CGenerals::TransactionLogDesc(NewPositionTransLog, 0, null), "N");
}

TEST(Descriptions, NvlAndStopLossMarker)
{
    const QVariant null = QVariant::fromValue(nullptr);
    // NVL falls back for a nullptr value, an invalid variant and a null string, but keeps 0 and a
    // single space.
    EXPECT_EQ(CGenerals::NVL(null, QStringLiteral("x")).toString(), "x");
    EXPECT_EQ(CGenerals::NVL(QVariant(), QStringLiteral("x")).toString(), "x");
    EXPECT_EQ(CGenerals::NVL(QString(), QStringLiteral("x")).toString(), "x");
    EXPECT_EQ(CGenerals::NVL(0, QStringLiteral("x")), QVariant(0));
    EXPECT_EQ(CGenerals::NVL(QStringLiteral(" "), QStringLiteral("x")).toString(), " ");

    // Zero counts as unset even written as the text "0.0", as do the null forms; non-zero values,
    // negative ones included, give "M".
    for (const QVariant &unset : {null, QVariant(), QVariant(QString()), QVariant(0), QVariant(QStringLiteral("0.0"))})
        EXPECT_EQ(CGenerals::SlTpDesc(unset), "") << unset.toString().toStdString();
    for (const QVariant &set : {QVariant(1.2345), QVariant(QStringLiteral("1.2")), QVariant(-1)})
        EXPECT_EQ(CGenerals::SlTpDesc(set), "M");
}

TEST(Descriptions, DateShapesKeepSlashAndColon)
{
    // The clock fixes now at 1 June 2009, so FormatDateString shows the time for a date in this
    // year and the year, after two spaces, for one a year back.
    auto clock = std::make_shared<testsupport::ManualClock>(QDateTime(QDate(2009, 6, 1), QTime(8, 0)));
    const CGenerals g(clock);
    const QDateTime d(QDate(2009, 3, 5), QTime(14, 7, 9));
    // Whatever the method names say, each shape starts with the day: 5 March 2009 prints as
    // "05-03-09".
    EXPECT_EQ(g.MonthDayYear(d), "05-03-09");
    EXPECT_EQ(g.HourMinuteSecond(d), "14:07:09");
    EXPECT_EQ(g.MonthDayYearTime(d), "05-03-09 14:07:09");
    EXPECT_EQ(g.YearMonthDateFileName(d), "05-03-2009");
    EXPECT_EQ(g.YearMonthDateTimeFileName(d), "05-03-2009 14-07-09");
    EXPECT_EQ(g.FormatDateString(d), "Mar 05 14:07");
    EXPECT_EQ(g.FormatDateString(d.addYears(-1)), "Mar 05  2008");
}
