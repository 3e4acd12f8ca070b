#pragma once
// Date shapes for logs and file names, missing-value defaults and text splitting.

#include "platform/clock.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace qdg {

class CGenerals
{
public:
    // The clock decides what "the current year" is for FormatDateString; the system clock when none.
    explicit CGenerals(std::shared_ptr<const platform::Clock> clock = {});

    QString MonthDayYear(const QDateTime &d) const;      // "dd-mm-yy": day first, whatever the name says
    QString MonthDayYearTime(const QDateTime &d) const;  // "dd-mm-yy hh:mm:ss"
    QString HourMinuteSecond(const QDateTime &d) const;  // "hh:mm:ss", hours 00-23
    QString YearMonthDateFileName(const QDateTime &d) const;     // "dd-mm-yyyy"
    QString YearMonthDateTimeFileName(const QDateTime &d) const; // "dd-mm-yyyy hh-mm-ss"
    // "mmm dd hh:mm" for a date of the current year, else "mmm dd  yyyy" (two blanks).
    QString FormatDateString(const QDateTime &d) const;

    // NvlVal when Exp is Null, Empty or empty text; otherwise Exp unchanged (0 stays 0).
    static QVariant NVL(const QVariant &Exp, const QVariant &NvlVal);
    // vArray := the pieces of Strings between delimiters, in order; the piece after the last
    // delimiter is always there, so empty text gives one empty piece. An empty Delimiter gives
    // Strings as the only piece.
    static void Split(const QString &Strings, QStringList &vArray, const QString &Delimiter);

private:
    std::shared_ptr<const platform::Clock> m_clock;
};

} // namespace qdg
