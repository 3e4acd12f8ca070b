// The terminal's keyed symbol collection: order of addition, keys without letter case, and
// lookups that stay right after a removal from the middle.

#include "terminal/sessions/symbol_collection.h"
#include "tests/support/terminal/fake_client_api.h"

#include <gtest/gtest.h>

namespace {

TEST(SymbolCollection, KeyedInOrderAndRemovable)
{
    testsupport::FakeClientApi api;
    marvane::SymbolCollection symbols;
    EXPECT_TRUE(symbols.Add("1", api.addSymbol(1, "EURUSD", 1.1, 1.1002)));
    EXPECT_TRUE(symbols.Add("2", api.addSymbol(2, "GBPUSD", 1.3, 1.3002)));
    EXPECT_TRUE(symbols.Add("S3", api.addSymbol(3, "USDJPY", 150, 150.02, 2)));
    EXPECT_FALSE(symbols.Add("s3", api.addSymbol(4, "AUDUSD", 0.6, 0.6002))) << "keys ignore letter case";
    EXPECT_EQ(symbols.Count(), 3);

    EXPECT_TRUE(symbols.Remove("2"));
    EXPECT_FALSE(symbols.Remove("2"));
    EXPECT_FALSE(symbols.Item("2"));
    EXPECT_EQ(symbols.Item("1")->Name(), "EURUSD");
    EXPECT_EQ(symbols.Item("s3")->Name(), "USDJPY");
    ASSERT_EQ(symbols.Items().size(), 2u);
    EXPECT_EQ(symbols.Items()[1].ID(), 3);
    EXPECT_TRUE(symbols.Add("2", *api.SymbolByID(2))) << "a removed key can come back";
    EXPECT_EQ(symbols.Items().back().Name(), "GBPUSD");
}

} // namespace
