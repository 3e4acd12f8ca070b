#pragma once
// When one symbol trades: a weekly break from a closing weekday and time to an opening weekday
// and time, up to three daily breaks (both ends included), and a flag that closes the symbol.
// Times are local clock times compared at minute granularity.

#include "trading/infrastructure/safe_object.h"

#include <QString>
#include <QTime>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform {
class Clock;
}

namespace kestro {

class CSymbolTradingTimes : public ISafeObject
{
public:
    // clock: the local clock; none means the system clock.
    explicit CSymbolTradingTimes(std::shared_ptr<const platform::Clock> clock = {});
    ~CSymbolTradingTimes() override;

    void Deallocate() override {} // holds no references

    // Weekday names are kept upper-cased and trimmed; only SUNDAY to SATURDAY are weekdays.
    QString CloseDay() const { return m_closeDay; }
    void setCloseDay(const QString &value) { m_closeDay = value.trimmed().toUpper(); }
    bool Closed() const { return m_closed; }
    void setClosed(bool value) { m_closed = value; }
    QString OpenDay() const { return m_openDay; }
    void setOpenDay(const QString &value) { m_openDay = value.trimmed().toUpper(); }
    // Read as a time of day (9:30, 09:30:00, 9:30 PM ...) and kept as hh:mm:ss; text that is
    // no time raises a TypeMismatch fault.
    QString CloseTime() const { return m_closeTime; }
    void setCloseTime(const QString &value);
    QString OpenTime() const { return m_openTime; }
    void setOpenTime(const QString &value);

    // Daily breaks: a time of day (QTime) or Null. A date or time given keeps its time of day;
    // anything else stores Null. Never fails.
    QVariant DailyCloseTime1() const { return m_dailyClose[0]; }
    void setDailyCloseTime1(const QVariant &value) { m_dailyClose[0] = timeOfDayOrNull(value); }
    QVariant DailyOpenTime1() const { return m_dailyOpen[0]; }
    void setDailyOpenTime1(const QVariant &value) { m_dailyOpen[0] = timeOfDayOrNull(value); }
    QVariant DailyCloseTime2() const { return m_dailyClose[1]; }
    void setDailyCloseTime2(const QVariant &value) { m_dailyClose[1] = timeOfDayOrNull(value); }
    QVariant DailyCloseTime3() const { return m_dailyClose[2]; }
    void setDailyCloseTime3(const QVariant &value) { m_dailyClose[2] = timeOfDayOrNull(value); }
    QVariant DailyOpenTime2() const { return m_dailyOpen[1]; }
    void setDailyOpenTime2(const QVariant &value) { m_dailyOpen[1] = timeOfDayOrNull(value); }
    QVariant DailyOpenTime3() const { return m_dailyOpen[2]; }
    void setDailyOpenTime3(const QVariant &value) { m_dailyOpen[2] = timeOfDayOrNull(value); }

    // True when Loc2From <= curTime <= Loc2To (times of day); false when either bound is Null.
    bool IsInPeriod(const QVariant &curTime, const QVariant &Loc2From, const QVariant &Loc2To) const;
    // Whether the symbol trades now. An OpenDay that is no weekday raises an Overflow fault;
    // an OpenTime or CloseTime that is no time, when needed, a TypeMismatch fault.
    bool TradeIsOpen() const;

private:
    static QVariant timeOfDayOrNull(const QVariant &value);
    static int DayNumber(const QString &name);
    std::vector<int> ClosedDays() const;
    static bool DayInList(int day, const std::vector<int> &days);
    QString CurrentHourMinute() const;
    bool WeeklyClosed() const;

    std::shared_ptr<const platform::Clock> m_clock;
    QString m_closeDay;
    QString m_closeTime;
    QString m_openDay;
    QString m_openTime;
    QVariant m_dailyClose[3];
    QVariant m_dailyOpen[3];
    bool m_closed = false;
};

} // namespace kestro
