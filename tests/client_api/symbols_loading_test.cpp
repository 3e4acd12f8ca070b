/*
 * Tests how the symbols manager builds symbols from symbol-list rows. The tests cover which
 * columns reach which fields, how the flag cells are read, and that each load refills the same
 * table and rebuilds the name index. They also check that reference symbols resolve across rows,
 * and how duplicate names, malformed rows and short row sets end a load. Every test loads through
 * the fixture's load(), which passes the row count and the first row's width to SymbolsRecieved,
 * then reads the symbols back by id or by name.
 */
#include "tests/client_api/symbols_fixture.h"

#include "trading/model/cur_account.h"
#include "trading/model/symbol_trading_times.h"

using namespace orbiton::test;

namespace {

// Every column that the loader reads holds a value no other column has.
SymbolListRow distinctRow()
{
    SymbolListRow r;
    r.id = "12";
    r.name = "GBPJPY";
    r.symbolType = "2";
    r.pipLocation = "-2";
    r.refId = "7";
    r.isUsed = "1";
    r.ask = "150.27";
    r.bid = "150.21";
    r.lastQuoteTime = "09:15:30";
    r.high = "151.5";
    r.low = "149.75";
    r.factor = "1000";
    r.priceCase = "2";
    r.refPriceCase = "3";
    r.tickPips = "5";
    r.requotable = "1";
    r.spreadType = "2";
    r.hasPriv = "0";
    r.expDate = "31/12/2027";
    r.dayOpen = "150.01";
    r.dayClose = "149.88";
    r.last = "150.24";
    r.enableDelivery = "1";
    return r;
}

} // namespace

TEST_F(SymbolsManagerTest, ColumnsFeedTheSymbolAndTheFixedSettingsFillTheRest)
{
    // ASSERT rather than EXPECT, so a failed load stops the test before symbol(12) is
    // dereferenced.
    ASSERT_TRUE(load({distinctRow()}));
    const auto s = symbol(12);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ID(), 12);
    EXPECT_EQ(s->Name(), "GBPJPY");
    // The symbol-type cell "2" is expected to come back as Group_Type, and the spread-type cell
    // "2" as FromAvgSpread at the spread-type check.
    EXPECT_EQ(s->SymbolType(), kestro::Group_Type);
    EXPECT_EQ(s->PipLocation(), -2);
    EXPECT_EQ(s->RefID(), 7);
    EXPECT_TRUE(s->isUsed());
    // isDisplay has no column of its own here and is expected to follow the in-use cell; the flag
    // table test checks the same pairing.
    EXPECT_TRUE(s->isDisplay());
    EXPECT_DOUBLE_EQ(s->Ask(), 150.27);
    EXPECT_DOUBLE_EQ(s->Bid(), 150.21);
    EXPECT_EQ(s->LastQuteTime(), "09:15:30");
    EXPECT_DOUBLE_EQ(s->High(), 151.5);
    EXPECT_DOUBLE_EQ(s->Low(), 149.75);
    EXPECT_DOUBLE_EQ(s->Factor(), 1000);
    EXPECT_EQ(s->PriceCase(), 2);
    EXPECT_EQ(s->RefPriceCase(), 3);
    EXPECT_DOUBLE_EQ(s->TickPips(), 5);
    EXPECT_TRUE(s->Requotable());
    EXPECT_EQ(s->SpreadType(), kestro::FromAvgSpread);
    EXPECT_FALSE(s->HasPriv());
    EXPECT_EQ(s->ExpiryDate(), "31/12/2027");
    EXPECT_DOUBLE_EQ(s->DayOpenPrice(), 150.01);
    EXPECT_DOUBLE_EQ(s->DayClosePrice(), 149.88);
    EXPECT_DOUBLE_EQ(s->Last(), 150.24);
    EXPECT_TRUE(s->EnableDelivery());

    // What the row does not carry.
    EXPECT_TRUE(s->Spread().isNull());
    // From here on, the values are defaults the loader sets itself, for example a sort order of 1,
    // an amount unit of 1 and a 60-second stop-trade delay.
    EXPECT_EQ(s->SourcePlus(), 0);
    EXPECT_EQ(s->PriceOffset(), 0);
    EXPECT_EQ(s->SpreadOffset(), 0);
    EXPECT_EQ(s->SortOrder(), 1);
    EXPECT_EQ(s->AmountUnitID(), 1);
    EXPECT_EQ(s->StopTradeAfterSeconds(), 60);
    EXPECT_FALSE(s->StopTradeIfNoPrices());
    EXPECT_EQ(s->ParentID().toInt(), 1);
    EXPECT_EQ(s->MarketOrderType(), kestro::AtMarketMO);
    EXPECT_EQ(s->HighType(), kestro::FromBid);
    EXPECT_EQ(s->LowType(), kestro::FromBid);
    EXPECT_TRUE(s->GiveQuoteFromNewHighLow());
    EXPECT_FALSE(s->StopFeed());
    EXPECT_FALSE(s->JustClose());
    EXPECT_FALSE(s->BuyOnly());
    // A loaded symbol gets trading times that open on SUNDAY and are not closed.
    EXPECT_EQ(s->SymbolTradingTimes->OpenDay(), "SUNDAY");
    EXPECT_FALSE(s->SymbolTradingTimes->Closed());
    // Ref1 is created for the symbol with an empty positions list, while Ref2 to Ref4 stay null.
    ASSERT_TRUE(s->Ref1());
    EXPECT_EQ(s->Ref1()->AccountsHavePositions()->Count(), 0);
    EXPECT_FALSE(s->Ref2());
    EXPECT_FALSE(s->Ref3());
    EXPECT_FALSE(s->Ref4());
}

// The three flag columns are true for any cell that reads as the number one, so "1.0" and " 1 "
// count. Delivery is true only for the exact text "1". Any other number gives false for all of
// them.
TEST_F(SymbolsManagerTest, FlagsNeedTheNumberOneAndDeliveryTheExactText)
{
    struct Case
    {
        QString cell;
        bool flag;     // columns 6, 23 and 28
        bool delivery; // column 35
    };
    // For example, "1.0" makes isUsed, Requotable and HasPriv true, but EnableDelivery false.
    const Case cases[] = {
        {"1", true, true},   {"1.0", true, false}, {" 1 ", true, false},
        {"0", false, false}, {"2", false, false},  {"-1", false, false},
    };
    for (const Case &c : cases) {
        SymbolListRow r = symbolRow(5, "EURUSD");
        // One cell value is written to all four columns, so a single load checks every flag for
        // the case.
        r.isUsed = r.requotable = r.hasPriv = r.enableDelivery = c.cell;
        // Each pass reloads the table, which replaces the previous pass's symbol 5, so the cases
        // do not affect each other.
        ASSERT_TRUE(load({r})) << c.cell.toStdString();
        const auto s = symbol(5);
        EXPECT_EQ(s->isUsed(), c.flag) << c.cell.toStdString();
        EXPECT_EQ(s->isDisplay(), c.flag) << c.cell.toStdString();
        EXPECT_EQ(s->Requotable(), c.flag) << c.cell.toStdString();
        EXPECT_EQ(s->HasPriv(), c.flag) << c.cell.toStdString();
        EXPECT_EQ(s->EnableDelivery(), c.delivery) << c.cell.toStdString();
    }
}

TEST_F(SymbolsManagerTest, EveryLoadRefillsTheSameTableAndStartsANewNameIndex)
{
    // The table pointer is kept to show that later loads refill this same object instead of
    // swapping it.
    const auto table = manager.Symbols();
    ASSERT_TRUE(load({symbolRow(2, "EURUSD"), symbolRow(3, "GBPUSD")}));
    const auto oldEur = symbol(2);

    // The second load drops 3, adds 4 and brings 2 back as a new object, in row order 4 then 2.
    ASSERT_TRUE(load({symbolRow(4, "USDJPY"), symbolRow(2, "EURUSD")}));
    EXPECT_EQ(manager.Symbols(), table);
    EXPECT_EQ(loadedIds(), (QList<qint32>{4, 2}));
    EXPECT_NE(symbol(2), oldEur);
    // The replaced symbol's Ref1 has been cleared even though the test still holds the old object.
    EXPECT_FALSE(oldEur->Ref1()) << "the dropped symbol was released";
    EXPECT_FALSE(manager.SymbolByName("GBPUSD"));
    // Name lookup ignores case: "usdjpy" finds USDJPY.
    EXPECT_EQ(manager.SymbolByName("usdjpy"), symbol(4));
    EXPECT_EQ(manager.SymbolByName("EURUSD"), symbol(2));

    // With the first argument true and no rows, the call succeeds and empties both the table and
    // the name index.
    EXPECT_TRUE(manager.SymbolsRecieved(true, {}, 0, 0));
    EXPECT_EQ(manager.Symbols(), table);
    EXPECT_EQ(manager.Symbols()->Count(), 0);
    EXPECT_FALSE(manager.SymbolByName("EURUSD"));
}

// Symbol 2 refers to 3, which arrives in a later row, so references are resolved only after all
// rows are read. Symbol 1 refers to itself.
TEST_F(SymbolsManagerTest, AReferenceSymbolFromALaterRowIsResolved)
{
    ASSERT_TRUE(load({symbolRow(2, "EURGBP", 3), symbolRow(3, "GBPUSD", 1), symbolRow(1, "USD", 1)}));
    EXPECT_EQ(symbol(2)->RefSymbol(), symbol(3));
    EXPECT_EQ(symbol(3)->RefSymbol(), symbol(1));
    EXPECT_EQ(symbol(1)->RefSymbol(), symbol(1));
}

TEST_F(SymbolsManagerTest, ASecondSymbolOfTheSameNameEndsTheLoadAndTellsTheUser)
{
    // "eurUSD" clashes with "EURUSD" because names are compared without case, so the load returns
    // false at the second row.
    EXPECT_FALSE(load({symbolRow(2, "EURUSD", 4), symbolRow(3, "eurUSD"), symbolRow(4, "USD")}));

    const std::vector<testsupport::Notice> told{
        {"Orbiton BO API does not support having 2 symbols of the same name (eurUSD)", QString()}};
    EXPECT_EQ(fake.notices(), told);
    // The first name keeps the name index entry, and symbol 4's row is never read.
    EXPECT_EQ(loadedIds(), (QList<qint32>{2, 3})) << "the refused symbol is in the table, the rows after it are not";
    EXPECT_EQ(manager.SymbolByName("EURUSD"), symbol(2));
    EXPECT_EQ(manager.SymbolByName("eurusd"), symbol(2));
    // Symbol 2's reference id 4 stays unresolved because row 4 was never loaded.
    EXPECT_FALSE(symbol(2)->RefSymbol()) << "symbol 4 never arrived";
}

// A row set the loader cannot read stops at the bad row: the rows before it stay, reference
// symbols among them are still resolved, the answer is False, and no fault reaches the caller.
TEST_F(SymbolsManagerTest, AMalformedRowStopsTheLoadAndKeepsTheRowsBeforeIt)
{
    // Each case spoils only the third row, so the first two rows show what survives a failure.
    struct Case
    {
        const char *what;
        std::function<void(SymbolListRow &)> spoil; // applied to the third row
        // Full width by default; the narrow case cuts the row to 34 cells.
        qsizetype cells = SymbolListRow::kColumns;  // of the third row
    };
    const Case cases[] = {
        {"in-use flag is a word", [](SymbolListRow &r) { r.isUsed = "yes"; }},
        {"in-use flag is empty", [](SymbolListRow &r) { r.isUsed = ""; }},
        {"requotable flag is a word", [](SymbolListRow &r) { r.requotable = "no"; }},
        {"privilege flag is empty", [](SymbolListRow &r) { r.hasPriv = ""; }},
        {"id already loaded", [](SymbolListRow &r) { r.id = "2"; }},
        {"id is not a number", [](SymbolListRow &r) { r.id = "X9"; }},
        {"row too narrow", [](SymbolListRow &) {}, 34},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SymbolListRow bad = symbolRow(9, "BAD");
        c.spoil(bad);
        // The bad row is third; symbol 2 refers to 3, which is loaded before the bad row.
        auto rows = testsupport::symbolListRows({symbolRow(2, "EURGBP", 3), symbolRow(3, "GBPUSD", 3), bad,
                                                 symbolRow(4, "USDJPY")});
        // This leaves the row at full width unless the case narrows it.
        rows[2].resize(c.cells);
        // result starts true, so a false result can only come from load().
        bool result = true;
        ASSERT_NO_THROW(result = load(rows));
        EXPECT_FALSE(result);
        // Only 2 and 3 stay. In the "id already loaded" case, the bad row repeats id 2, and the
        // table still holds just the first symbol 2.
        EXPECT_EQ(loadedIds(), (QList<qint32>{2, 3}));
        // Reference resolution still runs on a load that stopped early.
        EXPECT_EQ(symbol(2)->RefSymbol(), symbol(3));
        // Unlike a duplicate name, a malformed row sends no notice to the user.
        EXPECT_TRUE(fake.notices().empty());
    }
}

// The first load leaves symbol 2 in the table, so the empty result shows that a narrow first row
// also clears earlier contents.
TEST_F(SymbolsManagerTest, AFirstRowTooNarrowOrMissingRowsLeaveAnEmptyTable)
{
    load({symbolRow(2, "EURUSD")});
    auto narrow = testsupport::symbolListRows({symbolRow(3, "GBPUSD")});
    narrow[0].resize(20);
    // load() passes the first row's width, 20 here, which is too few columns, so nothing loads.
    EXPECT_FALSE(load(narrow));
    EXPECT_EQ(manager.Symbols()->Count(), 0);

    // More rows announced than delivered: the delivered ones load.
    const auto one = testsupport::symbolListRows({symbolRow(3, "GBPUSD")});
    // This announces 2 rows of 35 cells but delivers one; the call returns false, yet the
    // delivered row stays.
    EXPECT_FALSE(manager.SymbolsRecieved(false, one, 2, 35));
    EXPECT_EQ(loadedIds(), (QList<qint32>{3}));
}
