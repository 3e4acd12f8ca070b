/*
 * Checks how CSymbol turns its bid and ask into client prices. It covers the two spread methods,
 * symbol and client price offsets, the symbol's spread offset and source plus. It also covers how
 * DealProfit turns a price move into money through factor, reference price, commission and
 * interest. Each check builds a fresh symbol, so no state carries between cases. Expected values
 * are worked in pips of 0.0001 for pip location -4.
 */
#include "trading/model/symbol.h"

#include "platform/fault.h"
#include "platform/variants.h"

#include <gtest/gtest.h>

#include <memory>

using kestro::CSymbol;

namespace {

// A QVariant holding nullptr, which the symbol code reads as Null; it is kept apart from the
// invalid QVariant() used in the table for a spread never written.
QVariant null() { return QVariant::fromValue(nullptr); }

// PipLocation -4, Bid 1.2000, Ask 1.2002, no offsets.
std::shared_ptr<CSymbol> quotedSymbol(kestro::SpreadCalTypeEnum method, qint32 id = 5)
{
    auto sym = std::make_shared<CSymbol>();
    sym->setPipLocation(-4);
    sym->setID(id);
    sym->setBid(1.2000);
    sym->setAsk(1.2002);
    sym->setSpreadType(method);
    return sym;
}

// One table row: the spread method and client spread passed in, source plus and the three offsets
// in pips, and the bid and ask expected back.
struct ClientPriceCase
{
    kestro::SpreadCalTypeEnum method;
    QVariant spread;
    qint16 sourcePlus;
    qint16 symbolPriceOffset;
    qint16 clientPriceOffset;
    qint16 spreadOffset;
    double bid;
    double ask;
};

} // namespace

TEST(SymbolClientPrices, TableOfSpreadMethods)
{
    using kestro::FromAvgSpread;
    using kestro::FromBidSpread;
    // Trace for the average method with a null spread and source plus 3. The mid of 1.2000 and
    // 1.2002 is 1.2001, and the client spread is 2 + 3 = 5 pips. The bid takes the larger half, 3
    // pips, giving 1.1998, and the ask takes 2, giving 1.2003.
    const ClientPriceCase cases[] = {
        {FromBidSpread, 3, 0, 0, 0, 0, 1.2000, 1.2003},
        {FromBidSpread, null(), 2, 0, 0, 0, 1.2000, 1.2004},
        {FromAvgSpread, 3, 0, 0, 0, 0, 1.1999, 1.2002}, // odd spread: extra pip on the bid side
        {FromAvgSpread, 4, 0, 0, 0, 0, 1.1999, 1.2003},
        {FromAvgSpread, null(), 3, 0, 0, 0, 1.1998, 1.2003},
        {FromAvgSpread, null(), 1, 0, 0, 0, 1.1999, 1.2002},
        {FromAvgSpread, null(), 2, 0, 0, 0, 1.1999, 1.2003},
        // Symbol offset 1 and client offset 2 move every side up by 3 pips.
        {FromBidSpread, 3, 0, 1, 2, 0, 1.2003, 1.2006},
        {FromBidSpread, null(), 2, 1, 2, 0, 1.2003, 1.2007},
        {FromAvgSpread, 3, 0, 1, 2, 0, 1.2002, 1.2005},
        {FromAvgSpread, null(), 3, 1, 2, 0, 1.2001, 1.2006},
        // The symbol's spread offset adds to the client's spread.
        {FromBidSpread, 2, 0, 0, 0, 1, 1.2000, 1.2003},
        // A spread given as numeric text, and a spread that was never written (Empty): a fixed
        // spread of SpreadOffset pips.
        {FromBidSpread, QStringLiteral("3"), 0, 0, 0, 0, 1.2000, 1.2003},
        {FromBidSpread, QVariant(), 5, 0, 0, 0, 1.2000, 1.2000},
        // Any method other than 1 behaves as the average method.
        {kestro::SpreadCalTypeEnum(7), 4, 0, 0, 0, 0, 1.1999, 1.2003},
    };
    for (const auto &c : cases) {
        auto sym = quotedSymbol(c.method);
        // The symbol's own offsets must be set before the calls, since BidWithSpread2 and
        // AskWithSpread2 read them from the symbol while the client offset comes in as an
        // argument.
        sym->setPriceOffset(c.symbolPriceOffset);
        sym->setSpreadOffset(c.spreadOffset);
        SCOPED_TRACE(testing::Message() << "method " << c.method << " spread "
                                        << c.spread.toString().toStdString() << " source plus "
                                        << c.sourcePlus << " offsets " << c.symbolPriceOffset
                                        << "/" << c.clientPriceOffset);
        // The 1e-9 tolerance absorbs binary error in decimal prices; exact display precision is
        // checked separately just below.
        EXPECT_NEAR(sym->BidWithSpread2(c.spread, c.sourcePlus, c.clientPriceOffset), c.bid, 1e-9);
        EXPECT_NEAR(sym->AskWithSpread2(c.spread, c.sourcePlus, c.clientPriceOffset), c.ask, 1e-9);
        // Formatted sides are kept at display precision exactly.
        const double ask = sym->AskWithSpread2(c.spread, c.sourcePlus, c.clientPriceOffset);
        // DisplayPrice leaves an already rounded value unchanged, so equality shows AskWithSpread2
        // returns a number at the symbol's display precision rather than a raw sum of pips.
        EXPECT_EQ(ask, sym->DisplayPrice(ask));
    }
}

TEST(SymbolClientPrices, SidesPickBidOrAsk)
{
    // Side 1 opens at the ask and closes at the bid. Every other side tried, including 2 and -2,
    // takes the opposite branch, so only 1 counts as a buy.
    auto sym = quotedSymbol(kestro::FromBidSpread);
    const QVariant spread = 3;
    EXPECT_DOUBLE_EQ(sym->PriceWithSpread2(spread, 0, 0, 1), 1.2003);
    EXPECT_DOUBLE_EQ(sym->ClosePriceWithSpread2(spread, 0, 0, 1), 1.2000);
    for (int side : {-1, 2, -2}) {
        EXPECT_DOUBLE_EQ(sym->PriceWithSpread2(spread, 0, 0, side), 1.2000) << side;
        EXPECT_DOUBLE_EQ(sym->ClosePriceWithSpread2(spread, 0, 0, side), 1.2003) << side;
    }
}

TEST(SymbolClientPrices, SymbolOneQuotesOneWhateverTheSettings)
{
    for (auto method : {kestro::FromBidSpread, kestro::FromAvgSpread}) {
        // Symbol ID 1 returns 1.0 from both sides, whatever the method, spread, source plus or
        // offsets.
        auto sym = quotedSymbol(method, 1);
        sym->setPriceOffset(5);
        EXPECT_EQ(sym->BidWithSpread2(3, 2, 4), 1.0);
        EXPECT_EQ(sym->AskWithSpread2(null(), 2, 4), 1.0);
    }
}

TEST(SymbolClientPrices, SymbolLevelSpreadCountsItsOffsetTwice)
{
    auto sym = quotedSymbol(kestro::FromBidSpread);
    // setSpread stores the spread, and Spread() reads it back with the spread offset added, so 2
    // becomes 3. AskWithSpread adds the offset once more, which puts the ask 4 pips above the bid.
    sym->setSpread(2);
    sym->setSpreadOffset(1);
    EXPECT_EQ(sym->Spread().toDouble(), 3.0);
    EXPECT_NEAR(sym->AskWithSpread(), 1.2004, 1e-9); // 2 + 1 + 1 pips
    EXPECT_NEAR(sym->BidWithSpread(), 1.2000, 1e-9);
    EXPECT_NEAR(sym->PriceWithSpread(1), 1.2004, 1e-9);
    EXPECT_NEAR(sym->ClosePriceWithSpread(-1), 1.2004, 1e-9);
    sym->setDayClosePrice(1.1);
    // Net change with spread is taken from the bid: 1.2000 - 1.1 = 0.1.
    EXPECT_NEAR(sym->NetChangeWithSpread(), 0.1, 1e-9);

    // Non-numeric or empty text becomes Null rather than raising. Numeric text is read and again
    // reported with the offset added, so "4" reads back as 5.
    sym->setSpread(QStringLiteral("x"));
    EXPECT_TRUE(platform::isNull(sym->Spread()));
    sym->setSpread(QString());
    EXPECT_TRUE(platform::isNull(sym->Spread()));
    sym->setSpread(QStringLiteral("4"));
    EXPECT_EQ(sym->Spread().toDouble(), 5.0);
    EXPECT_TRUE(platform::isNull(sym->SpreadFormula(null())));
}

TEST(SymbolClientPrices, PriceOffsetBeyondSixteenBitsOverflows)
{
    auto sym = quotedSymbol(kestro::FromBidSpread);
    sym->setPriceOffset(32000);
    // 32000 + 1000 = 33000 pips does not fit qint16 (max 32767), so the calculation raises a Fault
    // instead of wrapping.
    EXPECT_THROW(sym->BidWithSpread2(3, 0, 1000), platform::Fault);
    EXPECT_THROW(sym->AskWithSpread2(null(), 0, 1000), platform::Fault);
}

struct DealProfitCase
{
    int side;
    kestro::CommCalcTypeEnum commType;
    bool computeCommInt;
    double expected;
};

TEST(SymbolDealProfit, WorkedExamples)
{
    // With price case 1 the prices enter the profit formula as given; factor 100000 scales one
    // lot.
    CSymbol sym;
    sym.setPipLocation(-4);
    sym.setPriceCase(1);
    sym.setRefPriceCase(1);
    sym.setFactor(100000);
    // 2 lots, open 1.2000, close 1.2050, reference price 1.5, commission -7, interest 3.
    const DealProfitCase cases[] = {
        {1, kestro::ON_CLOSE_TYPE, true, 1496},
        {-1, kestro::ON_CLOSE_TYPE, true, -1504},
        {1, kestro::ON_OPEN_TYPE, true, 1500},
        {1, kestro::ON_CLOSE_TYPE, false, 1500},
    };
    // Side 1: (1.2050 - 1.2000) * 2 lots * 100000 * 1.5 = 1500, and interest 3 and commission -7
    // bring it to 1496. Side -1 gives -1500 + 3 - 7 = -1504. With commission on open, or
    // computeCommInt false, neither is added and 1500 remains.
    for (const auto &c : cases)
        EXPECT_NEAR(sym.DealProfit(1.2000, 1.2050, 2, c.side, 3, -7, c.commType, 1.5, c.computeCommInt),
                    c.expected, 1e-6)
            << c.side << " " << c.commType << " " << c.computeCommInt;
}

TEST(SymbolDealProfit, InverseQuotationTreatsZeroAsZero)
{
    CSymbol sym;
    sym.setPriceCase(0);
    sym.setRefPriceCase(0);
    sym.setFactor(1000);
    // (q(0) - q(100)) * rq(2) * lots * side * factor = (0 - 0.01) * 0.5 * 1 * 1 * 1000
    EXPECT_NEAR(sym.DealProfit(100.00, 0, 1, 1, 0, 0, kestro::ON_OPEN_TYPE, 2, false), -5.0, 1e-9);
    // A reference price of 0 yields 0 instead of a division fault.
    EXPECT_EQ(sym.DealProfit(100.00, 0, 1, 1, 0, 0, kestro::ON_OPEN_TYPE, 0, false), 0.0);
}

TEST(SymbolDealProfit, NoReferencePriceUsesTheReferenceSymbolsClosePrice)
{
    auto ref = quotedSymbol(kestro::FromBidSpread, 9);
    ref->setSpread(3); // its own symbol-level spread: bid 1.2000, ask 1.2003
    CSymbol sym;
    sym.setPriceCase(1);
    sym.setRefPriceCase(1);
    sym.setFactor(10);
    sym.setRefSymbol(ref);
    // Reference price -1 makes DealProfit use the reference symbol's close price with its own
    // spread. The buy gives (2 - 1) * 10 * bid 1.2000 = 12. The sell gives (1 - 2) * -1 * 10 * ask
    // 1.2003 = 12.003.
    EXPECT_NEAR(sym.DealProfit(1, 2, 1, 1, 0, 0, kestro::ON_OPEN_TYPE, -1, false), 12.0, 1e-9);
    EXPECT_NEAR(sym.DealProfit(2, 1, 1, -1, 0, 0, kestro::ON_OPEN_TYPE, -1, false), 12.003, 1e-9);

    auto one = quotedSymbol(kestro::FromBidSpread, 1);
    sym.setRefSymbol(one);
    // A reference symbol with ID 1 quotes 1.0, so the move converts at 1 and gives 10.
    EXPECT_NEAR(sym.DealProfit(1, 2, 1, 1, 0, 0, kestro::ON_OPEN_TYPE, -1, false), 10.0, 1e-9);

    sym.setRefSymbol(nullptr);
    // With no reference price and no reference symbol, DealProfit has nothing to convert with and
    // raises.
    EXPECT_THROW(sym.DealProfit(1, 2, 1, 1, 0, 0, kestro::ON_OPEN_TYPE, -1, false), platform::Fault);
}
