/*
 * Checks CSymbols, the table of symbols. It covers how Add reads a row of loose values into a
 * CSymbol and how a bad row is refused with the table unchanged. It also covers lookups by id text
 * and by 1-based position, linking symbols to their references, removal and clearing that
 * deallocate symbols, bulk updates from a comma list, and teardown. Rows enter through the
 * SymbolRow helpers or as objects through AddByObject, and positions follow insertion order. A
 * symbol's key is the text of the id it had when added.
 */
#include "trading/model/symbols.h"

#include "platform/fault.h"
#include "platform/variants.h"
#include "tests/trading_model/symbol_rows.h"
#include "trading/model/symbol_trading_times.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using kestro::CSymbol;
using kestro::CSymbols;
using testsupport::addRow;
using testsupport::addSymbol;
using testsupport::SymbolRow;

namespace {

// Lists ids in the table's iteration order, so checks can see order after adds and removals.
std::vector<qint32> ids(const CSymbols &symbols)
{
    std::vector<qint32> out;
    for (const auto &sym : symbols)
        out.push_back(sym->ID());
    return out;
}

} // namespace

TEST(Symbols, AddStoresEveryValueOfTheRow)
{
    CSymbols symbols;
    SymbolRow row;
    // Add reads numeric text by its leading number, unlike CSymbol's setters, which raise: "1.2x"
    // gives 1.2, "1000 units" 1000, and "abc" 0.
    row.ID = QStringLiteral("7");
    row.PipLocation = QStringLiteral("-4");
    row.Bid = QStringLiteral("1.234445");
    row.Ask = 1.23443;
    row.Low = QStringLiteral("1.2x"); // leading number
    row.Factor = QStringLiteral("1000 units");
    row.TickPips = QStringLiteral("abc");
    row.PriceCase = 0.5;              // halves to even
    row.RefPriceCase = QStringLiteral("2");
    row.Name = QStringLiteral("GBPUSD");
    row.Description = QStringLiteral("Pound");
    row.DayClose = 1.2999;
    row.SpreadOffset = 2;
    row.OpenDay = QStringLiteral(" friday");
    row.OpenTime = QStringLiteral("9:30 PM");
    row.DailyCloseTime2 = QStringLiteral("not a time");
    row.Closed = true;
    row.StopTradeSeconds = 30;
    row.SortOrder = 4;
    row.ParentID = QStringLiteral("p1");
    auto ref2 = std::make_shared<int>(1);
    row.Ref2 = ref2;
    // The bid text "1.234445" is rounded with the tenth-pip nudge to 1.2345, and the ask 1.23443
    // to 1.2344. The unreadable daily close time becomes Null without refusing the row. Day and
    // time fields pass through the trading-times setters, so " friday" becomes FRIDAY.
    const auto sym = addRow(symbols, row);
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(sym->ID(), 7);
    EXPECT_EQ(sym->PipLocation(), -4);
    EXPECT_EQ(sym->Bid(), 1.2345);
    EXPECT_EQ(sym->Ask(), 1.2344);
    EXPECT_EQ(sym->Low(), 1.2);
    EXPECT_EQ(sym->Factor(), 1000);
    EXPECT_EQ(sym->TickPips(), 0);
    EXPECT_EQ(sym->PriceCase(), 0);
    EXPECT_EQ(sym->RefPriceCase(), 2);
    EXPECT_EQ(sym->Name(), "GBPUSD");
    EXPECT_EQ(sym->Description(), "Pound");
    EXPECT_EQ(sym->DayClosePrice(), 1.2999);
    EXPECT_EQ(sym->SpreadOffset(), 2);
    // The last quote time is stored as given, not dated.
    EXPECT_EQ(sym->LastQuteTime(), "10:00:00");
    EXPECT_EQ(sym->StopTradeAfterSeconds(), 30);
    EXPECT_EQ(sym->SortOrder(), 4);
    EXPECT_EQ(sym->LowType(), kestro::FromAsk);
    EXPECT_EQ(sym->MarketOrderType(), kestro::AtMarketMO);
    EXPECT_TRUE(sym->HasPriv());
    EXPECT_EQ(sym->ParentID(), QVariant(QStringLiteral("p1")));
    EXPECT_EQ(sym->Ref2(), ref2);
    EXPECT_EQ(sym->SymbolTradingTimes->OpenDay(), "FRIDAY");
    EXPECT_EQ(sym->SymbolTradingTimes->OpenTime(), "21:30:00");
    EXPECT_TRUE(platform::isNull(sym->SymbolTradingTimes->DailyCloseTime2()));
    EXPECT_TRUE(sym->SymbolTradingTimes->Closed());
}

TEST(Symbols, SpreadOfARow)
{
    // Add treats spread text differently from CSymbol::setSpread, which turns non-numeric text
    // into Null.
    const struct { QVariant given; bool isNull; double value; } cases[] = {
        {QVariant::fromValue(nullptr), true, 0},
        {QString(), true, 0},
        {QStringLiteral("3"), false, 3},
        {QStringLiteral("2.5 pips"), false, 2.5},
        {QStringLiteral("wide"), false, 0}, // no leading number reads as 0, not Null
    };
    for (const auto &c : cases) {
        CSymbols symbols;
        SymbolRow row;
        row.Spread = c.given;
        const auto sym = addRow(symbols, row);
        ASSERT_NE(sym, nullptr);
        // SpreadOffset stays 0, so Spread() reads the given value back with nothing added.
        EXPECT_EQ(platform::isNull(sym->Spread()), c.isNull) << c.given.toString().toStdString();
        if (!c.isNull) {
            EXPECT_EQ(sym->Spread().toDouble(), c.value);
        }
    }
}

TEST(Symbols, LookupsByKeyAndPosition)
{
    CSymbols symbols;
    const auto seven = addSymbol(symbols, 7);
    const auto minus = addSymbol(symbols, -5);
    // A QString argument looks up by key, which must match the id text exactly, so " 7" misses. A
    // number looks up by 1-based position, and 2.0 counts as 2.
    EXPECT_EQ(symbols.Item(QStringLiteral("7")), seven);
    EXPECT_EQ(symbols.Item(QStringLiteral("-5")), minus);
    EXPECT_EQ(symbols.Item(QStringLiteral("8")), nullptr);
    EXPECT_EQ(symbols.Item(QStringLiteral(" 7")), nullptr);
    EXPECT_EQ(symbols.Item(1), seven);
    EXPECT_EQ(symbols.Item(2.0), minus);
    // ItemByIndex follows the same split by argument type as Item.
    EXPECT_EQ(symbols.ItemByIndex(2), minus);
    EXPECT_EQ(symbols.ItemByIndex(QStringLiteral("7")), seven);
    // Position 0, positions past the end, negatives, a number too large for any position, an
    // invalid QVariant and null all return nullptr instead of raising.
    for (const QVariant &missing : {QVariant(0), QVariant(3), QVariant(-1), QVariant(1e300), QVariant(),
                                    QVariant::fromValue(nullptr)})
        EXPECT_EQ(symbols.Item(missing), nullptr) << missing.toString().toStdString();
    EXPECT_EQ(symbols.Count(), 2);
    EXPECT_EQ(symbols.Items().Count(), 2);
    EXPECT_EQ(ids(symbols), (std::vector<qint32>{7, -5}));
}

TEST(Symbols, RefusedRowsLeaveTheTableUnchanged)
{
    CSymbols symbols;
    const auto first = addSymbol(symbols, 7);
    // Each refused row returns nullptr and adds nothing: a duplicate id, a non-numeric id, a pip
    // location beyond qint16, an unreadable closing time and a null id.
    EXPECT_EQ(addSymbol(symbols, 7), nullptr); // duplicate id
    SymbolRow badId;
    badId.ID = QStringLiteral("seven");
    SymbolRow badPip;
    badPip.ID = 8;
    badPip.PipLocation = 70000;
    SymbolRow badTime;
    badTime.ID = 9;
    badTime.CloseTime = QStringLiteral("late");
    SymbolRow nullId;
    nullId.ID = QVariant::fromValue(nullptr);
    for (const auto &row : {badId, badPip, badTime, nullId})
        EXPECT_EQ(addRow(symbols, row), nullptr);
    EXPECT_EQ(ids(symbols), std::vector<qint32>{7});
    EXPECT_EQ(symbols.Item(QStringLiteral("7")), first);

    // AddByObject with an id already in the table raises instead of returning nullptr.
    EXPECT_THROW(symbols.AddByObject(first), platform::Fault);
}

TEST(Symbols, RowPricesOfSymbolOne)
{
    CSymbols symbols;
    SymbolRow row;
    row.ID = 1;
    row.Bid = 1.2345;
    const auto sym = addRow(symbols, row);
    ASSERT_NE(sym, nullptr);
    // The quote of 1.0 comes from the getter, not from what Add stored.
    EXPECT_EQ(sym->Bid(), 1.0);
    sym->setID(2); // the row's own formatted bid was stored
    EXPECT_EQ(sym->Bid(), 1.2345);
}

TEST(Symbols, ReferenceSymbolsLink)
{
    CSymbols symbols;
    const auto usd = addSymbol(symbols, 1);
    // Add links a symbol only when its reference is already in the table; otherwise it stays
    // unlinked, with RefID kept.
    const auto early = addSymbol(symbols, 2, 1);  // its reference came earlier
    const auto orphan = addSymbol(symbols, 3, 4); // its reference comes later
    const auto late = addSymbol(symbols, 4);
    const auto missing = addSymbol(symbols, 5, 99);
    EXPECT_EQ(early->RefSymbol(), usd);
    EXPECT_EQ(orphan->RefSymbol(), nullptr);
    EXPECT_EQ(orphan->RefID(), 4);

    // SetSymbolsRefSymbols links each symbol whose RefID names a symbol in the table; unknown ids
    // stay unlinked, and existing links stay as they are.
    symbols.SetSymbolsRefSymbols();
    EXPECT_EQ(orphan->RefSymbol(), late);
    EXPECT_EQ(early->RefSymbol(), usd);
    EXPECT_EQ(missing->RefSymbol(), nullptr);
    EXPECT_EQ(usd->RefSymbol(), nullptr); // RefID 0 names no symbol
}

TEST(Symbols, RemoveReleasesTheSymbol)
{
    CSymbols symbols;
    auto a = addSymbol(symbols, 10);
    const auto b = addSymbol(symbols, 11, 10);
    // A missing key, an out-of-range position and an invalid QVariant remove nothing and do not
    // raise.
    symbols.Remove(QStringLiteral("99"));
    symbols.Remove(5);
    symbols.Remove(QVariant());
    EXPECT_EQ(symbols.Count(), 2);

    // Removing by key deallocates the symbol, so even outside holders of its pointer see its
    // trading times gone.
    symbols.Remove(QStringLiteral("10"));
    EXPECT_EQ(ids(symbols), std::vector<qint32>{11});
    EXPECT_EQ(a->SymbolTradingTimes, nullptr); // deallocated
    a.reset();
    // Once the removed symbol is released, b does not keep it alive through its reference.
    EXPECT_EQ(b->RefSymbol(), nullptr); // the table owned it; nothing dangles
    // 1 is a position here, and it removes b, the only symbol left.
    symbols.Remove(1);
    EXPECT_EQ(symbols.Count(), 0);
    EXPECT_EQ(b->SymbolTradingTimes, nullptr);
}

TEST(Symbols, ClearSymbolsReleasesEverySymbol)
{
    CSymbols symbols;
    // Clearing an empty table is allowed.
    symbols.ClearSymbols();
    std::vector<std::shared_ptr<CSymbol>> held;
    for (int id : {1, 2, 3})
        held.push_back(addSymbol(symbols, id, 1));
    // Every symbol is deallocated, reference links included, although the pointers are still held
    // here.
    symbols.ClearSymbols();
    EXPECT_EQ(symbols.Count(), 0);
    for (const auto &sym : held) {
        EXPECT_EQ(sym->SymbolTradingTimes, nullptr);
        EXPECT_EQ(sym->RefSymbol(), nullptr);
    }
    // A cleared table accepts an id it held before.
    EXPECT_NE(addSymbol(symbols, 2), nullptr); // the table is usable again
}

TEST(Symbols, TablesBeyondSixteenBitCounts)
{
    CSymbols symbols;
    // 33000 exceeds qint16's 32767, so counts and positions must be held wider than 16 bits.
    constexpr int n = 33000;
    for (int id = 1; id <= n; ++id) {
        auto sym = std::make_shared<CSymbol>();
        sym->setID(id);
        sym->setSymbolType(id % 2 ? kestro::symbol_type : kestro::Group_Type);
        symbols.AddByObject(sym);
    }
    EXPECT_EQ(symbols.Count(), n);
    // Odd ids, 16500 of the 33000, have symbol_type.
    EXPECT_EQ(symbols.SymbolsCount(kestro::symbol_type), 16500);
    EXPECT_EQ(symbols.Item(n)->ID(), n);
    // Removing key "100" shifts later symbols down one place, so position 100 now holds id 101.
    symbols.Remove(QStringLiteral("100"));
    EXPECT_EQ(symbols.Item(100)->ID(), 101);
    EXPECT_EQ(symbols.Item(QStringLiteral("101")), symbols.Item(100));
    symbols.ClearSymbols();
    EXPECT_EQ(symbols.Count(), 0);
}

TEST(Symbols, LookupsByKeyFollowRemovalsAndNewSymbols)
{
    CSymbols symbols;
    // The ids span zero, small, large, maximum qint32 and negative values, so key lookup is
    // exercised over the full range.
    const std::vector<qint32> spread{0, 1, 7, 65543, 131079, 2147483647, -5, 16, 48};
    for (qint32 id : spread) {
        auto sym = std::make_shared<CSymbol>();
        sym->setID(id);
        symbols.AddByObject(sym);
    }
    symbols.Remove(QStringLiteral("7"));
    symbols.Remove(QStringLiteral("0"));
    auto again = std::make_shared<CSymbol>();
    again->setID(7);
    symbols.AddByObject(again);
    // A re-added id goes to the end, not back to its old place.
    EXPECT_EQ(ids(symbols), (std::vector<qint32>{1, 65543, 131079, 2147483647, -5, 16, 48, 7}));
    for (qint32 id : ids(symbols)) {
        const auto found = symbols.Item(QString::number(id));
        ASSERT_NE(found, nullptr) << id;
        EXPECT_EQ(found->ID(), id);
    }
    // Keys match the exact id text: leading zero, plus sign, trailing space and empty text all
    // miss. So do numbers beyond qint32, including 4294967297, which would wrap to 1 if cut to 32
    // bits.
    for (const char *missing : {"0", "07", "+1", "2147483648", "99999999999", "", "1 ", "4294967297"})
        EXPECT_EQ(symbols.Item(QString::fromLatin1(missing)), nullptr) << missing;

    // The key is the id the symbol had when it was added.
    symbols.Item(QStringLiteral("16"))->setID(17);
    EXPECT_EQ(symbols.Item(QStringLiteral("16"))->ID(), 17);
    EXPECT_EQ(symbols.Item(QStringLiteral("17")), nullptr);
}

TEST(Symbols, UpdateParametersCopiesTheListOntoNamedSymbols)
{
    CSymbols symbols;
    const auto a = addSymbol(symbols, 5);
    const auto b = addSymbol(symbols, 6);
    // A blank list changes nothing and does not raise.
    symbols.UpdateParameters(QStringLiteral("   "));
    EXPECT_TRUE(platform::isNull(a->Spread()));

    // Each record has nine fields: id, spread, source plus, limit offset, stop offset, commission,
    // max lots, min lots, price offset. Id 77 is absent and skipped. Id 6's empty spread becomes
    // Null. Id 5's min lots 0 becomes 0.1 by the minimum-lots rule.
    symbols.UpdateParameters(QStringLiteral("5,3,2,10,20,1.5,50,0,4,"
                                            "77,1,1,1,1,1,1,1,1,"
                                            "6,,1,1,1,1,1,0.01,-2"));
    EXPECT_EQ(a->Spread().toDouble(), 3.0);
    EXPECT_EQ(a->SourcePlus(), 2);
    EXPECT_EQ(a->LimitOffset(), 10);
    EXPECT_EQ(a->StopOffset(), 20);
    EXPECT_EQ(a->Commission(), 1.5);
    EXPECT_EQ(a->MaxLots(), 50);
    EXPECT_EQ(a->MinLots(), 0.1);
    EXPECT_EQ(a->PriceOffset(), 4);
    EXPECT_TRUE(platform::isNull(b->Spread()));
    EXPECT_EQ(b->MinLots(), 0.01);
    EXPECT_EQ(b->PriceOffset(), -2);

    // A bad list raises and changes nothing.
    EXPECT_THROW(symbols.UpdateParameters(QStringLiteral("5,9,9,9,9,9,9,9,9,6")), platform::Fault);
    // Ten fields make no whole number of records, and "x" is unreadable as id 6's source plus.
    // Either way no symbol changes, not even id 5, whose own record was readable.
    EXPECT_THROW(symbols.UpdateParameters(QStringLiteral("5,9,9,9,9,9,9,9,9,6,1,x,1,1,1,1,1,1")),
                 platform::Fault);
    EXPECT_EQ(a->Spread().toDouble(), 3.0);
}

TEST(Symbols, TeardownReleasesOrOnlyDrops)
{
    std::shared_ptr<CSymbol> kept;
    {
        CSymbols symbols;
        kept = addSymbol(symbols, 1);
        addSymbol(symbols, 2, 1);
        symbols.SetSymbolsRefSymbols();
    }
    // Destroying the table deallocates its symbols by default, even one still held outside.
    EXPECT_EQ(kept->SymbolTradingTimes, nullptr);
    {
        CSymbols symbols;
        // With destroy off, the table only drops its pointers, and the symbol stays whole.
        symbols.setDestroyObjects(false);
        kept = addSymbol(symbols, 1);
    }
    EXPECT_NE(kept->SymbolTradingTimes, nullptr);

    // Symbols that name each other, and one that names itself, still free with the table.
    auto symbols = std::make_unique<CSymbols>();
    // Symbols 1 and 2 name each other and 3 names itself. Even with destroy off, these links do
    // not keep them alive: the watched symbol expires with the table.
    std::weak_ptr<CSymbol> watched = addSymbol(*symbols, 1, 2);
    addSymbol(*symbols, 2, 1);
    addSymbol(*symbols, 3, 3);
    symbols->setDestroyObjects(false);
    symbols->SetSymbolsRefSymbols();
    symbols.reset();
    EXPECT_TRUE(watched.expired());
}
