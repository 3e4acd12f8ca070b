// The broker's history and rule records: what a line yields, the defaults, and the lines that
// refuse the file.

#include "tests/support/broker/broker_answers.h"
#include "tests/support/broker/broker_data.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

TEST(BrokerOrdersData, HistoryAndRuleRecords)
{
    // The first history line names symbol 2, which no symbol line defines, and the file is still
    // accepted. The second history line gives only ticket and account.
    const BrokerDataResult read =
        parseBrokerData("symbol id=4 name=GOLD\nclient id=10\naccount id=101 client=10\naccount id=102 client=10\n"
                        "history ticket=4001 account=101 symbol=2 lots=1.5 close_price=1.1 profit=75 note=\"a note\"\n"
                        "history ticket=4002 account=102\n"
                        "rule kind=LO symbol=4 code=-5\n");
    ASSERT_TRUE(read.data) << read.error.toStdString();
    const BrokerData &data = *read.data;
    ASSERT_EQ(data.history.size(), 2);
    EXPECT_EQ(data.history[0].lots, 1.5);
    EXPECT_EQ(data.history[0].note, "a note");
    // A bare history line takes type 1 and refPrice 1 by default.
    EXPECT_EQ(data.history[1].type, 1);
    EXPECT_EQ(data.history[1].refPrice, 1);
    ASSERT_EQ(data.rules.size(), 1);
    EXPECT_EQ(data.rules[0].kind, "LO");
    EXPECT_EQ(data.rules[0].code, -5);

    // The history answer: 18 cells a row, only the account's rows.
    const QList<QStringList> rows = historyRows(data, 101);
    ASSERT_EQ(rows.size(), 1);
    ASSERT_EQ(rows[0].size(), 18);
    EXPECT_EQ(rows[0][0], "4001");
    EXPECT_EQ(rows[0][4], "1.5");
    EXPECT_EQ(rows[0][14], "75");
    // An account with no history gives no rows rather than an error.
    EXPECT_TRUE(historyRows(data, 999).isEmpty());
}

TEST(BrokerOrdersData, ABadRecordRefusesTheFile)
{
    // The whole message is compared here, so both the line prefix and the exact wording count.
    const QList<std::pair<const char *, const char *>> cases = {
        {"history ticket=1", "line 1: field \"account\" is missing"},
        {"history ticket=1 account=2 lots=x", "line 1: field \"lots\": \"x\" is not a number"},
        {"symbol id=1 name=EURUSD\nrule kind=XX symbol=1 code=-5", "line 2: field \"kind\" must be MO, LO, ST or CP"},
        {"symbol id=1 name=EURUSD\nrule kind=LO symbol=1", "line 2: a rule needs either \"code\" (not 0) or \"requote\""},
        {"symbol id=1 name=EURUSD\nrule kind=LO symbol=1 code=-5 extra=1", "line 2: unknown field \"extra\""},
    };
    for (const auto &[text, error] : cases) {
        const BrokerDataResult read = parseBrokerData(QString::fromLatin1(text));
        EXPECT_FALSE(read.data) << text;
        EXPECT_EQ(read.error.toStdString(), error) << text;
    }
}

} // namespace
