#include "tests/client_api/symbols_fixture.h"

#include "client_api/facade/price_number.h"
#include "platform/fault.h"
#include "platform/numbers.h"

#include <QRandomGenerator>

#include <cstring>
#include <memory>

using namespace orbiton::test;
using orbiton::CSymbolsManager;

namespace {

// Symbols 12 and 14 (four decimals), 17 (two decimals) in use, 20 not in use, 1 the account
// currency; group width 3.
class PriceTextTest : public SymbolsManagerTest
{
protected:
    PriceTextTest()
    {
        SymbolListRow idle = symbolRow(20, "XAUUSD", 0, "-2", "1900", "1901");
        idle.isUsed = "0";
        EXPECT_TRUE(load({symbolRow(12, "EURUSD"), symbolRow(14, "GBPUSD", 0, "-4", "1.3", "1.3003"),
                          symbolRow(17, "USDJPY", 0, "-2", "110", "110.03"), idle, symbolRow(1, "USD")}));
        manager.setGWPricesStep(3);
    }

    std::pair<double, double> quote(qint32 id) const { return {symbol(id)->Bid(), symbol(id)->Ask()}; }
    std::pair<double, double> highLow(qint32 id) const { return {symbol(id)->High(), symbol(id)->Low()}; }
};

using Quote = std::pair<double, double>;

} // namespace

TEST_F(PriceTextTest, GroupsQuoteEveryKeyOfTheirKeyField)
{
    manager.MarketDataReceived("T,12_14,1.2345,1.2348,17,98.12,98.15");
    EXPECT_EQ(priced, (std::vector<qint32>{12, 14, 17}));
    EXPECT_EQ(manager.LastTickTime(), "T");
    EXPECT_EQ(quote(12), Quote(1.2345, 1.2348));
    EXPECT_EQ(quote(14), Quote(1.2345, 1.2348));
    EXPECT_EQ(quote(17), Quote(98.12, 98.15));
    EXPECT_EQ(symbol(12)->LastQuteTime(), "T");
    EXPECT_EQ(symbol(17)->LastQuteTime(), "T");
}

TEST_F(PriceTextTest, AWidthBelowThreeIgnoresTheTextTickTimeIncluded)
{
    for (qint16 width : {0, 2, 1, -1, -3}) {
        manager.setGWPricesStep(width);
        manager.MarketDataReceived("10:00:01,12,1.5,1.6");
        EXPECT_EQ(manager.LastTickTime(), "00:00:00") << width;
        EXPECT_EQ(quote(12), Quote(1.2, 1.2002)) << width;
    }
    EXPECT_TRUE(priced.empty());
}

TEST_F(PriceTextTest, FurtherFieldsOfAWiderGroupAreSkipped)
{
    manager.setGWPricesStep(5);
    manager.MarketDataReceived("T,12,1.1,1.2,x,y,17,99,99.5,,");
    EXPECT_EQ(priced, (std::vector<qint32>{12, 17}));
    EXPECT_EQ(quote(17), Quote(99, 99.5));
}

TEST_F(PriceTextTest, TimeOnlyEmptyKeysAndUnknownKeysChangeNothingElse)
{
    manager.MarketDataReceived("10:00:01");
    EXPECT_EQ(manager.LastTickTime(), "10:00:01");
    EXPECT_TRUE(priced.empty());

    // A trailing "," leaves an empty key field; an unknown key in a group is skipped while the
    // group's other keys apply.
    manager.MarketDataReceived("10:00:02,99_12,1.21,1.22,");
    EXPECT_EQ(priced, (std::vector<qint32>{12}));
    EXPECT_EQ(manager.LastTickTime(), "10:00:02");

    // An unknown key's values are never read.
    priced.clear();
    manager.MarketDataReceived("10:00:03,99,abc,,14,1.31,1.32");
    EXPECT_EQ(priced, (std::vector<qint32>{14}));
}

TEST_F(PriceTextTest, KeysAreTheExactDecimalTextOfTheId)
{
    for (const char *key : {" 12", "012", "12 ", "+12", "12.0", "0x0C"}) {
        manager.MarketDataReceived(QStringLiteral("T,%1,1.5,1.6").arg(QLatin1String(key)));
        EXPECT_EQ(quote(12), Quote(1.2, 1.2002)) << key;
    }
    EXPECT_TRUE(priced.empty());
}

TEST_F(PriceTextTest, ChangesAreFoundAgainstTheStoredRoundedPrices)
{
    struct Case
    {
        const char *text;
        std::vector<qint32> raised;
    };
    const Case cases[] = {
        {"T,12,1.2,1.2002", {}},                    // as loaded
        {"T,12,1.2000,1.20020", {}},                // the same numbers
        {"T,12_12,1.25,1.2502", {12}},              // twice in one text: one change
        {"T,12,1.26,1.2602,12,1.26,1.2602", {12}},  // in two groups: still one
        {"T,12,1.25,1.25021", {12}},                // more decimals than kept: a change...
        {"T,12,1.25,1.25021", {12}},                // ...at every tick
        {"T,1,1,1", {}},                            // the currency quotes 1
        {"T,1,2,2", {1}},                           // any other price is a change, every time
        {"T,1,2,2", {1}},
    };
    for (const Case &c : cases) {
        priced.clear();
        manager.MarketDataReceived(c.text);
        EXPECT_EQ(priced, c.raised) << c.text;
    }
    EXPECT_EQ(quote(12), Quote(1.25, 1.2502));
    EXPECT_EQ(quote(1), Quote(1, 1));
}

// Keys are looked up a batch at a time: a text longer than a batch, a group whose keys straddle
// two batches, and a listener that removes a symbol whose entry its batch had already found.
TEST_F(PriceTextTest, LongTextsApplyEveryKeyOnceAndSeeTheTableAsListenersLeaveIt)
{
    QString text = QStringLiteral("T");
    for (int unknown = 0; unknown < 15; ++unknown)
        text += QStringLiteral(",%1,1,1").arg(100 + unknown);
    text += QStringLiteral(",91_12_14_17,1.5,1.6,20,1950.5,1951");
    manager.MarketDataReceived(text);
    EXPECT_EQ(priced, (std::vector<qint32>{12, 14, 17}));
    for (qint32 id : {12, 14, 17})
        EXPECT_EQ(quote(id), Quote(1.5, 1.6)) << id;
    EXPECT_EQ(quote(20), Quote(1950.5, 1951));

    priced.clear();
    manager.DealWithChangedSymbolPrices.connect([this](std::shared_ptr<kestro::CSymbol> &s) {
        if (s->ID() == 12)
            manager.Symbols()->Remove(QStringLiteral("14"));
    });
    manager.MarketDataReceived("T,12,1.7,1.8,14,1.7,1.8,17,1.7,1.8,1,1,1");
    EXPECT_EQ(priced, (std::vector<qint32>{12, 17}));
    EXPECT_EQ(quote(17), Quote(1.7, 1.8));
    EXPECT_EQ(quote(20), Quote(1950.5, 1951)) << "no key of the text names symbol 20";
}

// The direct reading of plain prices must give the strict reading's value bit for bit, and
// leave every other text to it; a symbol stores the leading number of a price text, which the
// plain reading must equal as well.
TEST(PriceNumber, ReadsEveryTextAsTheStrictReadingDoes)
{
    const auto same = [](const QString &text) {
        const std::optional<double> direct = orbiton::priceNumber(text);
        const std::optional<double> strict = platform::strictDouble(text);
        if (direct.has_value() != strict.has_value())
            return false;
        if (const std::optional<double> plain = orbiton::plainPriceNumber(text)) {
            const double leading = platform::leadingNumber(text);
            if (std::memcmp(&*plain, &leading, sizeof(double)) != 0 || !direct)
                return false;
        }
        return !direct || std::memcmp(&*direct, &*strict, sizeof(double)) == 0;
    };
    for (const char *text : {"1.2345", "0", "007", "0.0", "1.", ".5", "1.2.3", "", " 1.5", "1.5 ", "-1.5", "+2", "1e5",
                             "abc", "1,5", "123456789012345", "1234567890123456", "12345678901234.5",
                             "0.000000000000001", "0.1", "0.3", "9.99999999999999", "1.7976931348623157", "1e999"})
        EXPECT_TRUE(same(QString::fromLatin1(text))) << text;

    QRandomGenerator random(20260215);
    for (int n = 0; n < 20000; ++n) {
        const int digits = 1 + int(random.bounded(17));
        QString text;
        for (int d = 0; d < digits; ++d)
            text += QChar(u'0' + random.bounded(10));
        if (random.bounded(4) != 0)
            text.insert(qsizetype(random.bounded(digits + 1)), u'.');
        ASSERT_TRUE(same(text)) << text.toStdString();
    }
}

TEST_F(PriceTextTest, ASymbolNotInUseTakesThePricesWithoutAnEvent)
{
    manager.MarketDataReceived("10:00:05,20,1950.5,1951");
    EXPECT_TRUE(priced.empty());
    EXPECT_EQ(quote(20), Quote(1950.5, 1951));
    EXPECT_EQ(symbol(20)->LastQuteTime(), "10:00:05");
}

// A text that cannot be read stops where it goes wrong: what came before stays applied and
// nothing reaches the caller.
TEST_F(PriceTextTest, AMalformedTextStopsDecodingAndKeepsWhatWasApplied)
{
    struct Case
    {
        const char *text;
        std::vector<qint32> raised;
        QString tickTime;
    };
    const Case cases[] = {
        {"A,12,1.3,1.31,14,1.4", {12}, "A"},            // last group cut short
        {"B,12,1.4,1.41,99", {12}, "B"},                // cut short on an unknown key
        {"C,14,1.5,1.51,12,x,1.6,17,98,99", {14}, "C"}, // bid not a number
        {"D,14,1.6,1.61,12,1.6,,17,98,99", {14}, "D"},  // ask empty
        {"E,12,1e999,1,14,1.7,1.71", {14}, "E"},        // out of range: refused, the rest goes on
        {"", {}, "E"},                                  // no time field at all
    };
    for (const Case &c : cases) {
        priced.clear();
        ASSERT_NO_THROW(manager.MarketDataReceived(c.text)) << c.text;
        EXPECT_EQ(priced, c.raised) << c.text;
        EXPECT_EQ(manager.LastTickTime(), c.tickTime) << c.text;
    }
    EXPECT_EQ(quote(12), Quote(1.4, 1.41));
    EXPECT_EQ(quote(14), Quote(1.7, 1.71));
    EXPECT_EQ(quote(17), Quote(110, 110.03));
}

TEST_F(PriceTextTest, AFaultThrownByAListenerReachesTheCaller)
{
    manager.DealWithChangedSymbolPrices.connect([](std::shared_ptr<kestro::CSymbol> &s) {
        if (s->ID() == 14)
            throw platform::Fault(platform::FaultKind::InvalidArgument, "listener");
    });
    EXPECT_THROW(manager.MarketDataReceived("T,12_14_17,1.3,1.31"), platform::Fault);
    EXPECT_EQ(priced, (std::vector<qint32>{12, 14}));
}

TEST(PriceTextLifetime, AListenerMayDestroyTheManagerOrEmptyTheTable)
{
    testsupport::FakeRuntime fake;
    auto manager = std::make_unique<CSymbolsManager>(fake.runtime());
    const auto rows = testsupport::symbolListRows({symbolRow(12, "EURUSD"), symbolRow(14, "GBPUSD")});
    ASSERT_TRUE(manager->SymbolsRecieved(false, rows, 2, 35));
    manager->setGWPricesStep(3);
    const auto table = manager->Symbols();

    int calls = 0;
    manager->DealWithChangedSymbolPrices.connect([&](std::shared_ptr<kestro::CSymbol> &) {
        ++calls;
        manager->Symbols()->ClearSymbols();
    });
    manager->MarketDataReceived("T,12_14,1.3,1.31");
    EXPECT_EQ(calls, 1) << "symbol 14 left the table during the first event";

    ASSERT_TRUE(manager->SymbolsRecieved(false, rows, 2, 35));
    manager->DealWithChangedSymbolPrices.disconnectAll();
    manager->SymbolHighLowChanged.connect([&](std::shared_ptr<kestro::CSymbol> &) {
        ++calls;
        manager.reset();
    });
    manager->HighLowDataReceived("12_14,1.5,1.1");
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(manager);
    EXPECT_EQ(table->Count(), 2) << "the model may still hold the table";
}

TEST_F(PriceTextTest, HighLowTextsComeInThreesWithoutATimeWhateverTheWidth)
{
    manager.setGWPricesStep(0);
    manager.HighLowDataReceived("12_20,1.3,1.1,17,112,108");
    EXPECT_EQ(highLows, (std::vector<qint32>{12, 20, 17})) << "symbol 20 is not in use";
    EXPECT_EQ(highLow(12), Quote(1.3, 1.1));
    EXPECT_EQ(highLow(20), Quote(1.3, 1.1));
    EXPECT_EQ(highLow(17), Quote(112, 108));
    EXPECT_EQ(manager.LastTickTime(), "00:00:00");
    EXPECT_EQ(symbol(12)->LastQuteTime(), "10:00:00");
    EXPECT_TRUE(priced.empty());

    highLows.clear();
    manager.HighLowDataReceived("12,1.3,1.1,14,1.32,1.29");
    EXPECT_EQ(highLows, (std::vector<qint32>{14})) << "12 unchanged";
}

TEST_F(PriceTextTest, MalformedOrEmptyHighLowTextsKeepWhatWasApplied)
{
    struct Case
    {
        const char *text;
        std::vector<qint32> raised;
    };
    const Case cases[] = {
        {"", {}},
        {",,", {}},
        {"12,1.3,1.1,14,1.4", {12}},
        {"14,1.5,1.4,17,high,100,12,1.6,1.5", {14}},
        {"99,x,y,17,120,100", {17}},
    };
    for (const Case &c : cases) {
        highLows.clear();
        ASSERT_NO_THROW(manager.HighLowDataReceived(c.text)) << c.text;
        EXPECT_EQ(highLows, c.raised) << c.text;
    }
    EXPECT_EQ(highLow(12), Quote(1.3, 1.1));
    EXPECT_EQ(highLow(17), Quote(120, 100));
}
