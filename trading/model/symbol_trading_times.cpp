/*
 * Decides whether a symbol trades at the clock's current moment. The setters normalise their
 * input: weekday names are upper-cased, open and close times become hh:mm:ss text or raise a
 * fault, and daily break bounds become a QTime or Null. TradeIsOpen first asks WeeklyClosed, which
 * walks the weekdays from the closing day to the opening day and checks the two edge days against
 * the close and open times. It then checks the three daily breaks. The current time is taken as
 * hour and minute only, so seconds never take part in a comparison.
 */
#include "trading/model/symbol_trading_times.h"

#include "trading/model/model_clock.h"
#include "platform/date_reading.h"
#include "platform/fault.h"
#include "platform/variants.h"

#include <QDateTime>

#include <array>

namespace kestro {

namespace {

// Indexed so that position + 1 is the day number, SUNDAY 1 through SATURDAY 7, which is the
// numbering WeeklyClosed derives from the clock.
const std::array<QString, 7> kDays = {
    QStringLiteral("SUNDAY"),   QStringLiteral("MONDAY"), QStringLiteral("TUESDAY"),
    QStringLiteral("WEDNESDAY"), QStringLiteral("THURSDAY"), QStringLiteral("FRIDAY"),
    QStringLiteral("SATURDAY"),
};

QVariant nullVariant()
{
    return QVariant::fromValue(nullptr);
}

// The time of day a text names, or a TypeMismatch fault.
QTime requireTime(const QString &text)
{
    // Only the time of day of what the text reads as is kept.
    const auto read = platform::readDateText(text);
    if (!read)
        throw platform::Fault(platform::FaultKind::TypeMismatch, QStringLiteral("'%1' is not a time").arg(text));
    return read->time();
}

QTime variantTime(const QVariant &value)
{
    // A QTime is used as is; any other type must convert to text that reads as a time, or the call
    // faults.
    if (value.typeId() == QMetaType::QTime)
        return value.toTime();
    return requireTime(platform::strictVariantText(value));
}

} // namespace

CSymbolTradingTimes::CSymbolTradingTimes(std::shared_ptr<const platform::Clock> clock)
    : m_clock(clockOrSystem(std::move(clock)))
    , m_dailyClose{nullVariant(), nullVariant(), nullVariant()}
    , m_dailyOpen{nullVariant(), nullVariant(), nullVariant()}
{
}

CSymbolTradingTimes::~CSymbolTradingTimes() = default;

void CSymbolTradingTimes::setCloseTime(const QString &value)
{
    // Stored in one fixed HH:mm:ss form; a text that is no time faults before the assignment, so
    // the old value stays.
    m_closeTime = requireTime(value).toString(QStringLiteral("HH:mm:ss"));
}

void CSymbolTradingTimes::setOpenTime(const QString &value)
{
    m_openTime = requireTime(value).toString(QStringLiteral("HH:mm:ss"));
}

QVariant CSymbolTradingTimes::timeOfDayOrNull(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QTime:
        // Invalid values of every kind, and every type not listed, store Null, so a break bound is
        // always a QTime or Null.
        return value.toTime().isValid() ? value : nullVariant();
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? QVariant(value.toDateTime().time()) : nullVariant();
    case QMetaType::QDate:
        // A date alone stands for midnight.
        return value.toDate().isValid() ? QVariant(QTime(0, 0)) : nullVariant();
    case QMetaType::QString:
        if (const auto dateTime = platform::readDateText(value.toString()))
            return QVariant(dateTime->time());
        return nullVariant();
    default:
        return nullVariant();
    }
}

int CSymbolTradingTimes::DayNumber(const QString &name)
{
    for (size_t i = 0; i < kDays.size(); ++i) {
        if (kDays[i] == name)
            return int(i) + 1;
    }
    // Unknown names, including empty text, give 0.
    return 0;
}

std::vector<int> CSymbolTradingTimes::ClosedDays() const
{
    const int open = DayNumber(m_openDay);
    // The walk from the closing day can only stop at a weekday: refuse any other opening day
    // at once rather than walk until the list overflows.
    if (open == 0)
        throw platform::Fault(platform::FaultKind::Overflow,
                              QStringLiteral("'%1' is not a weekday").arg(m_openDay));
    // The close day is not checked: an unknown one enters the list as 0, which no real day
    // matches, and the walk then continues from Sunday.
    int day = DayNumber(m_closeDay);
    std::vector<int> days{day};
    // The walk includes both ends: closing FRIDAY (6) and opening SUNDAY (1) give 6, 7, 1. Equal
    // days give a full week of eight entries that ends where it began.
    do {
        day = day % 7 + 1;
        days.push_back(day);
    } while (day != open);
    return days;
}

bool CSymbolTradingTimes::DayInList(int day, const std::vector<int> &days)
{
    return std::find(days.begin(), days.end(), day) != days.end();
}

QString CSymbolTradingTimes::CurrentHourMinute() const
{
    const QTime now = m_clock->now().time();
    // Hour and minute without zero padding, so 9:05 becomes "9:5"; seconds are dropped here.
    return QStringLiteral("%1:%2").arg(now.hour()).arg(now.minute());
}

bool CSymbolTradingTimes::IsInPeriod(const QVariant &curTime, const QVariant &Loc2From,
                                     const QVariant &Loc2To) const
{
    // A Null bound on either side means the break is unset.
    if (platform::isNull(Loc2From) || platform::isNull(Loc2To))
        return false;
    const QTime current = variantTime(curTime);
    return variantTime(Loc2From) <= current && current <= variantTime(Loc2To);
}

bool CSymbolTradingTimes::WeeklyClosed() const
{
    // The Closed flag overrides every schedule.
    if (m_closed)
        return true;
    const std::vector<int> days = ClosedDays();
    // Qt counts Monday 1 to Sunday 7; the modulo maps Sunday to 1 and Monday to 2, which matches
    // DayNumber.
    const int today = m_clock->now().date().dayOfWeek() % 7 + 1; // Sunday 1 .. Saturday 7
    const QTime now = requireTime(CurrentHourMinute());
    // A day outside the closed span trades. The open and close times are only read, and so can
    // only fault, when today is inside the span.
    if (!DayInList(today, days))
        return false;
    const QTime openTime = requireTime(m_openTime);
    const QTime closeTime = requireTime(m_closeTime);
    // When the close and open days are equal, every weekday is in the list, and the symbol trades
    // only on that day, from the open time up to the close time.
    if (days.back() == days.front())
        return !(today == days.front() && openTime <= now && now < closeTime);
    // On the opening day trading resumes at the open time, and on the closing day it runs until
    // the close time; every day in between stays closed.
    if (today == days.back() && now >= openTime)
        return false;
    if (today == days.front() && now < closeTime)
        return false;
    return true;
}

bool CSymbolTradingTimes::TradeIsOpen() const
{
    if (WeeklyClosed())
        return false;
    const QVariant now(CurrentHourMinute());
    bool open = true;
    // Every break is checked with no early exit; any one that contains the current minute closes
    // trading.
    for (int k = 0; k < 3; ++k) {
        if (!platform::isNull(m_dailyClose[k]) && IsInPeriod(now, m_dailyClose[k], m_dailyOpen[k]))
            open = false;
    }
    return open;
}

} // namespace kestro
