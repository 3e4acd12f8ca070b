/*
 * Checks a single CSymbol: its defaults, and how prices are rounded to the display precision its
 * pip location sets and formatted as text. It also covers the quotes derived from bid and ask, and
 * setters that raise a Fault and keep the old value on bad input. Further checks cover the last
 * quote time dated against an injected clock, the stale-quote check and Deallocate. Display
 * rounding adds a tenth of a pip before rounding, and many expected values below follow from that.
 */
#include "trading/model/symbol.h"

#include "platform/fault.h"
#include "platform/variants.h"
#include "tests/support/manual_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

using kestro::CSymbol;

namespace {

QVariant null() { return QVariant::fromValue(nullptr); }

// Pip location sets display precision: -4 gives four decimals, while 100 turns rounding off.
std::unique_ptr<CSymbol> symbolAt(qint16 pipLocation, qint32 id = 5)
{
    auto sym = std::make_unique<CSymbol>();
    sym->setPipLocation(pipLocation);
    sym->setID(id);
    return sym;
}

} // namespace

TEST(Symbol, NewSymbolDefaults)
{
    CSymbol sym;
    // A new symbol quotes 1.0 on both sides and has pip location 0, so prices format with no
    // decimals.
    EXPECT_EQ(sym.Bid(), 1.0);
    EXPECT_EQ(sym.Ask(), 1.0);
    EXPECT_EQ(sym.LastQuteTime(), "01/01/1900 00:00:00");
    EXPECT_EQ(sym.StopTradeAfterSeconds(), 60);
    EXPECT_TRUE(platform::isNull(sym.Spread()));
    EXPECT_EQ(sym.SpreadType(), kestro::FromBidSpread);
    EXPECT_EQ(sym.HighType(), kestro::FromBid);
    EXPECT_NE(sym.SymbolTradingTimes, nullptr);
    EXPECT_EQ(sym.FormatPrice(1.26), "1"); // pip location 0
}

struct FormatCase
{
    qint16 pipLocation;
    QVariant price;
    const char *text;
};

TEST(Symbol, FormatPriceNudgesByATenthOfAPip)
{
    // At -5, 1.2345645 plus a tenth of a pip, 0.000001, is 1.2345655 and rounds to 1.23457. At -2,
    // 109.994 plus 0.001 reaches 109.995 and rounds up to 110.00. At 0, 1.4 plus 0.1 gives 1.5 and
    // rounds to 2. Pip location 100 prints the number unrounded in general form. Null, empty,
    // non-numeric and invalid values give empty text.
    const FormatCase cases[] = {
        {-4, 1.234445, "1.2345"}, // 0.445 pip + 0.1 rounds up, where plain rounding would not
        {-4, 1.23443, "1.2344"},
        {-4, 0.5, "0.5000"},
        {-4, 1234.5, "1234.5000"},
        {-4, QStringLiteral("1.23456"), "1.2346"},
        {-5, 1.234567, "1.23457"},
        {-5, 1.2345645, "1.23457"},
        {-5, 1.234563, "1.23456"},
        {-2, 109.994, "110.00"},
        {-2, -1.5, "-1.50"},
        {0, 1.26, "1"},
        {0, 1.4, "2"},
        {100, 1.2345678, "1.2345678"},
        {100, 0.00001, "1E-05"},
        {-4, null(), ""},
        {-4, QString(), ""},
        {-4, QStringLiteral("abc"), ""},
        {-4, QVariant(), ""},
    };
    for (const auto &c : cases) {
        const auto sym = symbolAt(c.pipLocation);
        EXPECT_EQ(sym->FormatPrice(c.price), QString::fromLatin1(c.text))
            << c.pipLocation << " " << c.price.toString().toStdString();
    }
}

TEST(Symbol, PriceSettersKeepDisplayPrecision)
{
    // Setters store the rounded value: at -5, setLow(1.2300049) plus the 0.000001 nudge keeps
    // 1.23001.
    auto sym = symbolAt(-5);
    sym->setBid(1.234567);
    sym->setAsk(1.2345645);
    sym->setHigh(1.234563);
    sym->setLow(1.2300049);
    sym->setLast(1.2);
    sym->setDayOpenPrice(1.11111111);
    sym->setDayClosePrice(1.22222922);
    EXPECT_EQ(sym->Bid(), 1.23457);
    EXPECT_EQ(sym->Ask(), 1.23457);
    EXPECT_EQ(sym->High(), 1.23456);
    EXPECT_EQ(sym->Low(), 1.23001);
    EXPECT_EQ(sym->Last(), 1.2);
    EXPECT_EQ(sym->DayOpenPrice(), 1.11111);
    EXPECT_EQ(sym->DayClosePrice(), 1.22223);
    // Every stored price equals the number its text shows.
    for (double p : {sym->Bid(), sym->Ask(), sym->High(), sym->Low()})
        EXPECT_EQ(sym->FormatPrice(p).toDouble(), sym->DisplayPrice(p));

    // Pip location 100 stores prices unrounded.
    auto plain = symbolAt(100);
    plain->setBid(1.2345678);
    EXPECT_EQ(plain->Bid(), 1.2345678);
}

TEST(Symbol, SymbolOneAlwaysQuotesOne)
{
    // For ID 1 only bid, ask and last price read as 1.0; high and low keep what was set.
    auto sym = symbolAt(-4, 1);
    sym->setBid(1.3);
    sym->setAsk(1.4);
    sym->setHigh(1.5);
    sym->setLow(1.2);
    EXPECT_EQ(sym->Bid(), 1.0);
    EXPECT_EQ(sym->Ask(), 1.0);
    EXPECT_EQ(sym->LastPrice(), 1.0);
    EXPECT_EQ(sym->High(), 1.5);
    EXPECT_EQ(sym->Low(), 1.2);
}

TEST(Symbol, DerivedQuotes)
{
    auto sym = symbolAt(-4);
    sym->setBid(1.2000);
    sym->setAsk(1.2003);
    EXPECT_EQ(sym->LastPrice(), 1.2002); // 1.20015 nudged to 1.2002
    // Price of side 1 is the ask, and every other side, 0 included, gets the bid; ClosePrice swaps
    // the two.
    EXPECT_EQ(sym->Price(1), 1.2003);
    for (int side : {-1, 2, -2, 0})
        EXPECT_EQ(sym->Price(side), 1.2000) << side;
    EXPECT_EQ(sym->ClosePrice(1), 1.2000);
    EXPECT_EQ(sym->ClosePrice(-1), 1.2003);
    EXPECT_NEAR(sym->BidAskSpread(), 0.0003, 1e-12);

    // Before any day close price is set, PercentChange reads 0.
    EXPECT_EQ(sym->PercentChange(), 0.0);
    sym->setDayClosePrice(1.25);
    sym->setBid(1.2625);
    EXPECT_NEAR(sym->NetChange(), 0.0125, 1e-12);
    // Net change is bid minus day close, 1.2625 - 1.25 = 0.0125. Percent change is that over the
    // day close as a fraction, 0.01, not multiplied by 100.
    EXPECT_NEAR(sym->PercentChange(), 0.01, 1e-12);

    sym->setCommission(2.5);
    // Commission value is commission per lot times lots: 2.5 * 4 = 10.
    EXPECT_EQ(sym->CommissionValue(4), 10.0);
}

TEST(Symbol, MinLotsBelowOrAtZeroBecomesOneTenth)
{
    CSymbol sym;
    // Zero and negative minimum lots are replaced by 0.1; a positive value is kept.
    for (auto [given, kept] : {std::pair{0.0, 0.1}, {-1.0, 0.1}, {0.01, 0.01}}) {
        sym.setMinLots(given);
        EXPECT_EQ(sym.MinLots(), kept);
    }
}

TEST(Symbol, ConvertingSettersRefuseBadValuesAndKeepTheOld)
{
    CSymbol sym;
    sym.setPipLocation(QStringLiteral("-4"));
    EXPECT_EQ(sym.PipLocation(), -4);
    sym.setPipLocation(-2.5); // halves to even
    EXPECT_EQ(sym.PipLocation(), -2);
    EXPECT_THROW(sym.setPipLocation(QStringLiteral("four")), platform::Fault);
    // 40000 does not fit qint16, so it raises like unreadable text, and the earlier -2 stays.
    EXPECT_THROW(sym.setPipLocation(40000), platform::Fault);
    EXPECT_EQ(sym.PipLocation(), -2);

    sym.setRefID(QStringLiteral("12"));
    EXPECT_EQ(sym.RefID(), 12);
    EXPECT_THROW(sym.setRefID(QStringLiteral("x")), platform::Fault);
    EXPECT_EQ(sym.RefID(), 12);

    sym.setTickPips(QStringLiteral("0.5"));
    EXPECT_EQ(sym.TickPips(), 0.5);
    EXPECT_THROW(sym.setTickPips(QStringLiteral("half")), platform::Fault);

    // setName stores a number as its text.
    sym.setName(12);
    EXPECT_EQ(sym.Name(), "12");

    // A price that is no number is refused.
    sym.setBid(1.5);
    EXPECT_THROW(sym.setBid(std::nan("")), platform::Fault);
    EXPECT_EQ(sym.Bid(), 1.5);
}

TEST(Symbol, PipsOverflowIsAFault)
{
    CSymbol sym;
    sym.setPipLocation(-4);
    // Pips(15) at -4 is 15 * 0.0001, and PipsFormula(3, 2) gives 300, 3 times 10 to the 2. At pip
    // location 400 the power overflows, and both Pips and FormatPrice raise.
    EXPECT_DOUBLE_EQ(sym.Pips(15), 0.0015);
    EXPECT_DOUBLE_EQ(sym.PipsFormula(3, 2), 300);
    sym.setPipLocation(400);
    EXPECT_THROW(sym.Pips(1), platform::Fault);
    EXPECT_THROW(sym.FormatPrice(1.5), platform::Fault);
}

TEST(Symbol, AveragedPriceText)
{
    auto sym = symbolAt(-4);
    // Averaged prices show at least the pip location's four decimals and at most eight: 1.5 is
    // padded, 1.2345678 kept whole, 1.234567891 cut to eight.
    EXPECT_EQ(sym->AvgFormatPrice(1.5), "1.5000");
    EXPECT_EQ(sym->AvgFormatPrice(1.2345678), "1.2345678");
    EXPECT_EQ(sym->AvgFormatPrice(1.234567891), "1.23456789");
    EXPECT_EQ(sym->AvgFormatPrice(null()), "");
    EXPECT_EQ(sym->AvgFormatPrice(QString()), "");
    EXPECT_EQ(sym->MyFormatNumber(2.0, 0, 3), "2");
    EXPECT_EQ(sym->MyFormatNumber(0.125, 1, 2), "0.12"); // halves to even
}

TEST(Symbol, LastQuoteDateAttachesTheNearestDate)
{
    auto clock = std::make_shared<testsupport::ManualClock>(QDateTime(QDate(2025, 3, 10), QTime(0, 30)));
    CSymbol sym(clock);
    // The clock stands at 00:30. A quote stamped 23:59:00 lies 31 minutes back on the previous day
    // rather than about 23.5 hours ahead, so it gets the previous day's date.
    sym.setLastQuteTime(QStringLiteral("23:59:00"));
    EXPECT_EQ(sym.LastQuteDateTime(), "09/03/2025 23:59:00");
    sym.setLastQuteTime(QStringLiteral("00:10:00"));
    EXPECT_EQ(sym.LastQuteDateTime(), "10/03/2025 00:10:00");

    // Late in the day the nearest 01:00 falls on the next day.
    clock->set(QDateTime(QDate(2025, 3, 10), QTime(23, 0)));
    sym.setLastQuteTime(QStringLiteral("01:00:00"));
    EXPECT_EQ(sym.LastQuteDateTime(), "11/03/2025 01:00:00");

    // Read by the trading library's date reader: hours beyond the day carry over, and a time
    // without seconds lacks a delimiter that the format needs.
    sym.setLastQuteTime(QStringLiteral("25:00:00"));
    EXPECT_EQ(sym.LastQuteDateTime(), "11/03/2025 01:00:00");
    sym.setLastQuteTime(QStringLiteral("12:15"));
    EXPECT_THROW(sym.LastQuteDateTime(), platform::Fault);
}

TEST(Symbol, StaleQuoteCheck)
{
    // The clock's 900 ms are not counted. A quote at 11:59:00 is 60 s old and passes the default
    // limit of 60 s, while 11:58:59 is 61 s old and fails.
    auto clock = std::make_shared<testsupport::ManualClock>(QDateTime(QDate(2025, 3, 10), QTime(12, 0, 0, 900)));
    CSymbol sym(clock);
    // With the check off, any text, even an unreadable one, passes.
    EXPECT_TRUE(sym.ValidateStopTradeIfNoPrices(QStringLiteral("nonsense"))); // check off
    sym.setStopTradeIfNoPrices(true);
    EXPECT_TRUE(sym.ValidateStopTradeIfNoPrices(QStringLiteral("10/03/2025 11:59:00")));  // 60 s
    EXPECT_FALSE(sym.ValidateStopTradeIfNoPrices(QStringLiteral("10/03/2025 11:58:59"))); // 61 s
    // A quote time ahead of the clock passes; one a day old, or an unreadable one, fails.
    EXPECT_TRUE(sym.ValidateStopTradeIfNoPrices(QStringLiteral("10/03/2025 12:01:00")));  // ahead
    EXPECT_FALSE(sym.ValidateStopTradeIfNoPrices(QStringLiteral("09/03/2025 12:00:00")));
    EXPECT_FALSE(sym.ValidateStopTradeIfNoPrices(QStringLiteral("no date")));
    // Raising the limit to an hour lets a 50-minute-old quote pass.
    sym.setStopTradeAfterSeconds(3600);
    EXPECT_TRUE(sym.ValidateStopTradeIfNoPrices(QStringLiteral("10/03/2025 11:10:00")));
}

TEST(Symbol, DeallocateDropsReferencesAndMayRunTwice)
{
    auto ref = std::make_shared<CSymbol>();
    auto slot = std::make_shared<int>(7);
    CSymbol sym;
    sym.setRefSymbol(ref);
    sym.setRef2(slot);
    EXPECT_EQ(sym.RefSymbol(), ref);
    // Ref2() and the public m_oRef2 give the same pointer.
    EXPECT_EQ(sym.m_oRef2, slot); // one storage place, two names
    // Deallocate drops the reference symbol, the Ref slots and the trading times; a second call
    // finds nothing left and does not fail.
    sym.Deallocate();
    sym.Deallocate();
    EXPECT_EQ(sym.RefSymbol(), nullptr);
    EXPECT_EQ(sym.Ref2(), nullptr);
    EXPECT_EQ(sym.SymbolTradingTimes, nullptr);
    // A use count of 1 shows the symbol no longer holds the slot.
    EXPECT_EQ(slot.use_count(), 1);
    // The referenced symbol keeps its own trading times.
    EXPECT_NE(ref->SymbolTradingTimes, nullptr); // the reference symbol is not deallocated
}

TEST(Symbol, DisplayPriceIsTheNumberTheTextShows)
{
    // The stored number is computed without text; it must equal the text read back, including
    // values whose nudged remainder lies right at half a unit.
    std::mt19937_64 random(20260105);
    std::uniform_real_distribution<double> prices(0, 2000);
    for (qint16 loc : {-7, -5, -4, -3, -2, -1, 0, 1, 2, 100}) {
        const auto sym = symbolAt(loc);
        // For pip location 100 the near-boundary prices are placed on a step of 1e-8.
        const double unit = std::pow(10.0, loc == 100 ? -8 : loc);
        for (int i = 0; i < 20000; ++i) {
            double p = prices(random);
            // For odd i, i % 4 - 2 is -1 or 1, shifting p by about one part in 1e17 to either side
            // of the point where the tenth-unit nudge lands on half a unit.
            if (i % 2) // just beside the rounding boundary: 0.4 unit before nudging
                p = (std::floor(p / unit) + 0.4) * unit + (i % 4 - 2) * 1e-17 * p;
            const QString text = sym->FormatPrice(p);
            // ASSERT stops at the first mismatch, so one rounding fault does not flood the output
            // with thousands of failures.
            ASSERT_EQ(sym->DisplayPrice(p), text.toDouble())
                << loc << " " << qPrintable(QString::number(p, 'g', 17)) << " " << qPrintable(text);
        }
    }
}
