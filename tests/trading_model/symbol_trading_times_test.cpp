/*
 * Checks when CSymbolTradingTimes reports trading as open. It covers a weekly break between a
 * closing and an opening day and time, up to three daily breaks, and the Closed flag. It also
 * covers how the setters read and normalise day names and times of day. The fixture shares one
 * ManualClock with the object: each openAt moves the clock, then asks TradeIsOpen. Setters called
 * in a test persist across all its later checks.
 */
#include "trading/model/symbol_trading_times.h"

#include "platform/date_reading.h"
#include "platform/fault.h"
#include "platform/variants.h"
#include "tests/support/manual_clock.h"

#include <gtest/gtest.h>

#include <memory>

using kestro::CSymbolTradingTimes;

namespace {

QVariant null() { return QVariant::fromValue(nullptr); }

// 2026-01-04 is a Sunday; day 0 = Sunday .. 6 = Saturday.
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 1, 4).addDays(day), QTime(hour, minute, second));
}
enum { Sun, Mon, Tue, Wed, Thu, Fri, Sat };

class TradingTimes : public testing::Test
{
protected:
    std::shared_ptr<testsupport::ManualClock> clock = std::make_shared<testsupport::ManualClock>();
    CSymbolTradingTimes times{clock};

    void week(const QString &closeDay, const QString &closeTime, const QString &openDay, const QString &openTime)
    {
        times.setCloseDay(closeDay);
        times.setCloseTime(closeTime);
        times.setOpenDay(openDay);
        times.setOpenTime(openTime);
    }
    // Sets the clock first, so each answer depends only on the moment given and the setters called
    // so far.
    bool openAt(const QDateTime &moment)
    {
        clock->set(moment);
        return times.TradeIsOpen();
    }
};

} // namespace

TEST_F(TradingTimes, WeeklyBreakFromFridayToSunday)
{
    week("FRIDAY", "22:00", "SUNDAY", "22:00");
    // Closing takes effect at Friday 22:00 inclusive and opening at Sunday 22:00 inclusive;
    // Saturday lies wholly in the break.
    const struct { QDateTime moment; bool open; } cases[] = {
        {at(Fri, 21, 59, 59), true},
        {at(Fri, 22, 0), false},
        {at(Sat, 0, 0), false},
        {at(Sat, 12, 0), false},
        {at(Sat, 23, 59), false},
        {at(Sun, 0, 0), false},
        {at(Sun, 21, 59, 59), false}, // seconds never count
        {at(Sun, 22, 0), true},
        {at(Mon, 0, 0), true},
        {at(Tue, 12, 0), true},
        {at(Wed, 23, 59), true},
        {at(Thu, 3, 0), true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(openAt(c.moment), c.open) << c.moment.toString().toStdString();
}

TEST_F(TradingTimes, SameOpeningAndClosingDayTradesOnlyInsideThatDay)
{
    // When closing and opening day match, trading runs only from 09:00 up to but not including
    // 17:00 that day, and every other day is closed.
    week("MONDAY", "17:00", "MONDAY", "09:00");
    EXPECT_FALSE(openAt(at(Mon, 8, 59)));
    EXPECT_TRUE(openAt(at(Mon, 9, 0)));
    EXPECT_TRUE(openAt(at(Mon, 16, 59)));
    EXPECT_FALSE(openAt(at(Mon, 17, 0)));
    for (int day : {Sun, Tue, Wed, Thu, Fri, Sat})
        EXPECT_FALSE(openAt(at(day, 12, 0))) << day;
}

TEST_F(TradingTimes, ClosedNeverTrades)
{
    week("FRIDAY", "22:00", "SUNDAY", "22:00");
    // Closed overrides the weekly hours on every day.
    times.setClosed(true);
    for (int day = Sun; day <= Sat; ++day)
        EXPECT_FALSE(openAt(at(day, 12, 0))) << day;
}

TEST_F(TradingTimes, DailyBreaksIncludeBothEnds)
{
    week("FRIDAY", "22:00", "SUNDAY", "22:00");
    // A daily break covers 12:00 through 12:30 at minute precision, so 12:30:59 is still in the
    // break and 12:31 is not.
    times.setDailyCloseTime1(QStringLiteral("12:00"));
    times.setDailyOpenTime1(QStringLiteral("12:30"));
    EXPECT_TRUE(openAt(at(Tue, 11, 59)));
    EXPECT_FALSE(openAt(at(Tue, 12, 0)));
    EXPECT_FALSE(openAt(at(Tue, 12, 30, 59)));
    EXPECT_TRUE(openAt(at(Tue, 12, 31)));

    // A break across midnight never applies; a break with no end never applies.
    times.setDailyCloseTime2(QStringLiteral("23:00"));
    // Break 2 runs 23:00 to 01:00 across midnight; break 3 has only a closing time so far.
    times.setDailyOpenTime2(QStringLiteral("01:00"));
    times.setDailyCloseTime3(QStringLiteral("06:00"));
    EXPECT_TRUE(openAt(at(Wed, 23, 30)));
    EXPECT_TRUE(openAt(at(Wed, 0, 30)));
    EXPECT_TRUE(openAt(at(Wed, 6, 0)));
    // Any one break closes the symbol.
    times.setDailyOpenTime3(QStringLiteral("07:00"));
    EXPECT_FALSE(openAt(at(Wed, 6, 30)));
    EXPECT_FALSE(openAt(at(Wed, 12, 15)));
}

TEST_F(TradingTimes, SettersNormaliseWhatTheyStore)
{
    // Day names are trimmed and upper-cased. Times are read and stored as HH:mm:ss text, so "9:30
    // PM" becomes 21:30:00.
    times.setOpenDay(QStringLiteral(" sunday"));
    times.setCloseDay(QStringLiteral("friday "));
    EXPECT_EQ(times.OpenDay(), "SUNDAY");
    EXPECT_EQ(times.CloseDay(), "FRIDAY");

    times.setOpenTime(QStringLiteral("9:30 PM"));
    EXPECT_EQ(times.OpenTime(), "21:30:00");
    times.setCloseTime(QStringLiteral("09:30:15"));
    EXPECT_EQ(times.CloseTime(), "09:30:15");
    // An unreadable or empty opening time raises and leaves the stored 21:30:00.
    EXPECT_THROW(times.setOpenTime(QStringLiteral("soon")), platform::Fault);
    EXPECT_THROW(times.setOpenTime(QString()), platform::Fault);
    EXPECT_EQ(times.OpenTime(), "21:30:00");

    EXPECT_TRUE(platform::isNull(times.DailyCloseTime1())); // a new object
    times.setDailyCloseTime1(QStringLiteral("10:15"));
    EXPECT_EQ(times.DailyCloseTime1().toTime(), QTime(10, 15));
    // A full date and time keeps only its time of day, whether given as text or as QDateTime.
    times.setDailyCloseTime1(QStringLiteral("05/01/2026 10:20:30"));
    EXPECT_EQ(times.DailyCloseTime1().toTime(), QTime(10, 20, 30));
    times.setDailyCloseTime1(QDateTime(QDate(2026, 1, 5), QTime(8, 45)));
    EXPECT_EQ(times.DailyCloseTime1().toTime(), QTime(8, 45));
    // Unlike the opening time, a daily time never raises: unreadable text, empty text, null,
    // invalid and the integer 3 all leave it Null.
    for (const QVariant &v : {QVariant(QStringLiteral("lunch")), QVariant(QString()), null(), QVariant(), QVariant(3)}) {
        times.setDailyCloseTime1(v);
        EXPECT_TRUE(platform::isNull(times.DailyCloseTime1())) << v.toString().toStdString();
    }
}

TEST_F(TradingTimes, OpeningDayThatIsNoWeekdayFailsAtOnce)
{
    // Neither an unfilled object nor an unknown name gives a trading state.
    EXPECT_THROW(openAt(at(Mon, 12, 0)), platform::Fault);
    // A misspelt opening day raises an Overflow Fault instead of yielding a closed state.
    week("FRIDAY", "22:00", "SONDAY", "22:00");
    try {
        openAt(at(Mon, 12, 0));
        FAIL() << "no fault";
    } catch (const platform::Fault &f) {
        EXPECT_EQ(f.kind(), platform::FaultKind::Overflow);
    }
    // An unknown closing day starts the walk before Sunday and still ends.
    week("FUNDAY", "22:00", "MONDAY", "08:00");
    // With the week ending its break at Monday 08:00, Sunday noon still lies in the break while
    // Monday and Tuesday trade.
    EXPECT_FALSE(openAt(at(Sun, 12, 0)));
    EXPECT_TRUE(openAt(at(Mon, 8, 0)));
    EXPECT_TRUE(openAt(at(Tue, 8, 0)));
}

TEST_F(TradingTimes, IsInPeriod)
{
    // Times compare as times, not text, so "9:5" equals both "09:05" and "9:05", and both ends of
    // the period count. A Null end makes the check false, while a Null time raises.
    EXPECT_TRUE(times.IsInPeriod(QStringLiteral("9:5"), QStringLiteral("09:05"), QStringLiteral("9:05")));
    EXPECT_FALSE(times.IsInPeriod(QStringLiteral("9:5"), null(), QStringLiteral("10:00")));
    EXPECT_FALSE(times.IsInPeriod(QStringLiteral("9:5"), QStringLiteral("09:00"), null()));
    EXPECT_THROW(times.IsInPeriod(null(), QStringLiteral("09:00"), QStringLiteral("10:00")), platform::Fault);
}

// Times of day are read from texts as the general date reader reads them, plain or not.
TEST_F(TradingTimes, TimeTextsReadAsTheDateReaderReadsThem)
{
    const QString texts[] = {"00:00", "9:05",  "23:59:59", "1:5",      "12:30:",  "24:00",   "12:60", ":30",
                             "123:00", "7:00 PM", " 08:15 ", "8:15:07:01", "2026-01-04 10:20", "noon", ""};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        // The platform reader decides: where it reads a text, both setters must match its time,
        // and where it fails, the daily time is Null and setOpenTime raises.
        const auto general = platform::readDateText(text);
        times.setDailyCloseTime1(text);
        const QVariant read = times.DailyCloseTime1();
        if (general) {
            EXPECT_EQ(read.toTime(), general->time());
            // Reached only for readable texts, so the stored opening time is the reader's time in
            // HH:mm:ss.
            times.setOpenTime(text);
            EXPECT_EQ(times.OpenTime(), general->time().toString("HH:mm:ss"));
        } else {
            EXPECT_TRUE(platform::isNull(read));
            EXPECT_THROW(times.setOpenTime(text), platform::Fault);
        }
    }
}
