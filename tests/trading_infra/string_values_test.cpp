/*
 * Checks the trading CStringValues text conversions: date-time parsing by format code, including
 * trimming and the kind of Fault raised for malformed text, the pattern text of each code, GMT
 * shifting, literal-separator date formatting, number and money text, hour-offset text,
 * time-of-day periods, and agreement of Code and DeCode with the general library. Each test builds
 * one const CStringValues and walks a table of cases, streaming the case into the failure message.
 * Expected date-times come from the local at helper.
 */
#include "trading/infrastructure/string_values.h"

#include "general/string_values.h"
#include "platform/dates.h"
#include "platform/fault.h"
#include "platform/variants.h"

#include "tests/trading_infra/fault_of.h"

#include <gtest/gtest.h>


using namespace kestro;
using platform::Fault;
using platform::FaultKind;

namespace {

// Builds an expected value from a calendar date and a time of day through platform::wallClock; the
// time parts default to zero, giving midnight.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return platform::wallClock(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

TEST(TradingDateText, ReadsEveryFormatCode)
{
    struct Case
    {
        QString text;
        const char *dateDelimiter;
        int code;
        QDateTime expected;
    };
    // Codes 0, 2 and 4 accept date-only text as well as date-time text. Two-digit years map 08 to
    // 2008 and 98 to 1998. Time-only codes 6 and 7 give the date 30/11/1999, and so does code 12
    // for the text "anything". Empty text gives 1/1/1900. Fields out of range roll forward: hour
    // 25 on 31/12/2008 becomes 01:00 on 1/1/2009.
    const Case cases[] = {
        {"25/12/2008", "/", 0, at(2008, 12, 25)},
        {"25/12/2008 14:30:05", "/", 0, at(2008, 12, 25, 14, 30, 5)},
        {"25/12/08", "/", 1, at(2008, 12, 25)},
        {"25/12/2008 14:30:05", "/", 2, at(2008, 12, 25, 14, 30, 5)},
        {"25/12/2008", "/", 2, at(2008, 12, 25)},
        {"25/12/98 14:30:05", "/", 3, at(1998, 12, 25, 14, 30, 5)},
        {"2008/12/25 14:30:05", "/", 4, at(2008, 12, 25, 14, 30, 5)},
        {"2008/12/25", "/", 4, at(2008, 12, 25)},
        {"08.12.25 23:59:59", ".", 5, at(2008, 12, 25, 23, 59, 59)},
        {"14:30", "/", 6, at(1999, 11, 30, 14, 30)},
        {"14:30:05", "/", 7, at(1999, 11, 30, 14, 30, 5)},
        {"25/12/2008 14:30", "/", 8, at(2008, 12, 25, 14, 30)},
        {"2008-12-25 14:30", "-", 9, at(2008, 12, 25, 14, 30)},
        {"anything", "/", 12, at(1999, 11, 30)},
        {"", "/", 2, at(1900, 1, 1)},
        {"5/13/2009", "/", 0, at(2010, 1, 5)}, // month 13 rolls into the next year
        {"31/12/2008 25:00:00", "/", 2, at(2009, 1, 1, 1)},
    };
    const CStringValues sv;
    // ToDate trims its argument in place, as the next test shows, so each case passes a mutable
    // copy rather than the table's text.
    for (const Case &c : cases) {
        QString text = c.text;
        EXPECT_EQ(sv.ToDateTime(text, QString::fromLatin1(c.dateDelimiter), QStringLiteral(":"), DateFormatsEnum(c.code)),
                  c.expected)
            << c.text.toStdString() << " code " << c.code;
    }
}

// ToDate trims blanks from the caller's string before parsing, and the month-13 rollover still
// applies. The following cases raise InvalidArgument: fewer than two date delimiters, no ":" where
// a time is read, a single ":" under code 2 (which reads seconds), a separator other than a blank
// before the time, and text of blanks only. A five-digit year raises Overflow.
TEST(TradingDateText, TrimsInPlaceAndRefusesMissingDelimiters)
{
    const CStringValues sv;
    QString text = QStringLiteral("  5/13/2009 ");
    EXPECT_EQ(sv.ToDate(text, QStringLiteral("/")), at(2010, 1, 5));
    EXPECT_EQ(text, "5/13/2009");

    struct Case
    {
        const char *text;
        int code;
        FaultKind kind;
    };
    const Case cases[] = {
        {"14:30", 0, FaultKind::InvalidArgument},               // no date delimiter
        {"25/12", 0, FaultKind::InvalidArgument},               // one date delimiter
        {"1430", 6, FaultKind::InvalidArgument},                // no ":"
        {"25/12/2008 14:30", 2, FaultKind::InvalidArgument},    // one ":" where two are read
        {"25/12/2008T14:30:00", 2, FaultKind::InvalidArgument}, // no blank before the time
        {"25/12/99999", 0, FaultKind::Overflow},
        {"   ", 0, FaultKind::InvalidArgument},
    };
    for (const Case &c : cases) {
        QString t = QString::fromLatin1(c.text);
        // The lambda captures t by reference, so the parser works on the mutable copy.
        EXPECT_EQ(faultOf([&] { sv.ToDateTime(t, QStringLiteral("/"), QStringLiteral(":"), DateFormatsEnum(c.code)); }),
                  c.kind)
            << c.text;
    }
}

// FormatString spells each code 0 through 9 as a pattern, using NN for minutes and the given date
// and time separators. Code 10 lies outside the table and gives an empty string.
TEST(TradingDateText, FormatTextsOfTheCodes)
{
    const CStringValues sv;
    const char *expected[] = {
        "DD-MM-YYYY",          "DD-MM-YY",          "DD-MM-YYYY HH.NN.SS", "DD-MM-YY HH.NN.SS",
        "YYYY-MM-DD HH.NN.SS", "YY-MM-DD HH.NN.SS", "HH.NN",               "HH.NN.SS",
        "DD-MM-YYYY HH.NN",    "YYYY-MM-DD HH.NN",
    };
    for (int code = 0; code < 10; ++code)
        EXPECT_EQ(sv.FormatString(DateFormatsEnum(code), "-", "."), expected[code]) << code;
    EXPECT_EQ(sv.FormatString(DateFormatsEnum(10), "-", "."), "");
    // The named constant yields the same shape as code 2, here with "/" and ":" in place of "-"
    // and ".".
    EXPECT_EQ(sv.FormatString(DDspMMspYYYY_HHspNNspSS, "/", ":"), "DD/MM/YYYY HH:NN:SS");
}

// FormatGMTDate parses the text under the code, shifts it, and writes it back in the same layout.
// The shift carries across day, month and year ends and leap days: 01/03/2008 02:00:01 shifted by
// −3.5 h becomes 29/02/08 22:30:01. A shift of 5.5 h turns 20:45:10 on 28/02/2009 into 02:15:10 on
// 01/03. Time-only code 6 wraps 23:45 to 00:45. Unparseable and empty text come back unchanged.
TEST(TradingDateText, GmtShiftsAreExactAcrossDayMonthAndYearEnds)
{
    const CStringValues sv;
    struct Case
    {
        const char *text;
        double client, server;
        GMTConvertTypeEnum direction;
        const char *dateDelimiter;
        int code;
        const char *expected;
    };
    const Case cases[] = {
        {"25/12/2008 23:30:00", 3, 2, ServerToClient, "/", 2, "26/12/2008 00:30:00"},
        {"31/01/2009 23:30:59", 3, 2, ServerToClient, "/", 2, "01/02/2009 00:30:59"},
        {"01/01/2009 00:15:00", 3, 2, ClientToServer, "/", 2, "31/12/2008 23:15:00"},
        {"28/02/2009 20:45:10", 5.5, 0, ServerToClient, "/", 2, "01/03/2009 02:15:10"},
        {"01/03/2008 02:00:01", -3.5, 0, ServerToClient, "/", 3, "29/02/08 22:30:01"}, // leap year
        {"2008-12-31 23:30", 1, 0, ServerToClient, "-", 9, "2009-01-01 00:30"},
        {"23:45", 0, 1, ClientToServer, "/", 6, "00:45"},
        {"not a date", 3, 2, ServerToClient, "/", 2, "not a date"},
        {"", 3, 2, ServerToClient, "/", 2, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sv.FormatGMTDate(QString::fromLatin1(c.text), c.client, c.server, c.direction,
                                   QString::fromLatin1(c.dateDelimiter), QStringLiteral(":"), DateFormatsEnum(c.code)),
                  c.expected)
            << c.text;

    // ClientToServer with client 3 and server 2 shifts by −1 hour, so 00:30 on 1 March 2009 moves
    // back across the month end to 23:30 on 28 February.
    EXPECT_EQ(sv.ConvertGMTVal(at(2009, 3, 1, 0, 30), 3, 2, ClientToServer), at(2009, 2, 28, 23, 30));
    // The offset is client minus server for ServerToClient and the negation of that for
    // ClientToServer. Thus (3, 2, ClientToServer) gives −1, and (5.75, −2, ServerToClient) gives
    // 7.75.
    EXPECT_DOUBLE_EQ(sv.ClientServerGMTOffset(3, 2, ClientToServer), -1);
    EXPECT_DOUBLE_EQ(sv.ClientServerGMTOffset(5.75, -2, ServerToClient), 7.75);
}

// In the patterns, dd, mm (month), yy/yyyy, hh, nn (minutes) and ss are fields, and every other
// character is copied as is. DateToString first parses its text as day/month/year, and returns
// empty text for a null or unparseable value.
TEST(TradingDateText, DatesWriteSeparatorsLiterally)
{
    const CStringValues sv;
    EXPECT_EQ(sv.MyFormat(at(2009, 2, 1, 10, 5, 7), "dd/mm/yyyy hh:nn:ss"), "01/02/2009 10:05:07");
    EXPECT_EQ(sv.MyFormat(at(2009, 2, 1, 10, 5, 7), "dd-mm-yy"), "01-02-09");
    EXPECT_EQ(sv.DateToString(QStringLiteral("01/02/2009"), "yyyy/mm/dd"), "2009/02/01");
    EXPECT_EQ(sv.DateToString(platform::nullVariant(), "dd/mm/yyyy"), "");
    EXPECT_EQ(sv.DateToString(QStringLiteral("soon"), "dd/mm/yyyy"), "");
}

// FormatStringAsNumber drops the "," thousands separator and keeps the text's own decimals,
// trailing zeros included ("1,234.50" keeps .50). It gives empty text for letters. StringToNumber2
// also trims blanks and gives 0 when the text does not parse. NumberToVariant yields a double
// QVariant, or null for "x1".
TEST(TradingNumbers, TextTypedWithSeparators)
{
    const CStringValues sv;
    EXPECT_EQ(sv.FormatStringAsNumber(QStringLiteral("1,234.50"), ".", ","), "1234.50");
    EXPECT_EQ(sv.FormatStringAsNumber(QStringLiteral("1,234.5"), ".", ","), "1234.5");
    EXPECT_EQ(sv.FormatStringAsNumber(1234.5, ".", ","), "1234.5");
    EXPECT_EQ(sv.FormatStringAsNumber(QStringLiteral("letters"), ".", ","), "");
    EXPECT_DOUBLE_EQ(sv.StringToNumber2(QStringLiteral(" 1,234.50 "), ".", ","), 1234.5);
    EXPECT_DOUBLE_EQ(sv.StringToNumber2(QStringLiteral("letters"), ".", ","), 0);
    EXPECT_EQ(sv.NumberToVariant(QStringLiteral("1,234.5")), QVariant(1234.5));
    EXPECT_TRUE(platform::isNull(sv.NumberToVariant(QStringLiteral("x1"))));
}

// The static NumberToString gives "" for null, empty or non-numeric values. It drops blanks,
// thousands separators and trailing zeros, and writes small values in exponent form. ToCurrencyVal
// rounds to two decimals, grouping thousands with commas only when asked. It writes −0.001 as
// "0.00" with no sign. It rounds 2.675, whose double lies just under 2.675, up to "2.68".
TEST(TradingNumbers, NumberAndMoneyTextOfTheValueItself)
{
    const CStringValues sv;
    const std::vector<std::pair<QVariant, const char *>> numbers = {
        {platform::nullVariant(), ""}, {QString(), ""},       {QStringLiteral("abc"), ""},
        {QStringLiteral("2.50"), "2.5"}, {QStringLiteral(" 7 "), "7"}, {QStringLiteral("1,234.5"), "1234.5"},
        {0.00001, "1E-05"},              {-3, "-3"},
    };
    for (const auto &[value, text] : numbers)
        EXPECT_EQ(CStringValues::NumberToString(value), text) << value.toString().toStdString();

    const std::vector<std::tuple<QVariant, bool, const char *>> money = {
        {1234567.891, true, "1,234,567.89"}, {1234567.891, false, "1234567.89"},
        {QStringLiteral("1,234.5"), true, "1,234.50"}, {QStringLiteral("-0.001"), false, "0.00"},
        {2.675, false, "2.68"},              {QStringLiteral("letters"), true, ""},
        {platform::nullVariant(), true, ""},
    };
    for (const auto &[value, comma, text] : money)
        EXPECT_EQ(sv.ToCurrencyVal(value, comma), text) << value.toString().toStdString();
}

// DoubleToTime writes an hour offset as signed HH:MM, and TimeToDouble reads it back; each row
// must round-trip. Negative fractions floor the hour and add positive minutes: −3.5 is −4 h plus
// 30 min, written "-04:30". Zero carries no sign. Text without ":", or with an oversized hour,
// reads as 0.
TEST(TradingNumbers, HourOffsetsAsText)
{
    const CStringValues sv;
    const std::vector<std::pair<double, const char *>> table = {
        {5.5, "+05:30"}, {-3.5, "-04:30"}, {0, "00:00"}, {10, "+10:00"}, {-11, "-11:00"}, {5.75, "+05:45"},
    };
    for (const auto &[offset, text] : table) {
        EXPECT_EQ(sv.DoubleToTime(offset), text) << offset;
        EXPECT_DOUBLE_EQ(sv.TimeToDouble(QString::fromLatin1(text)), offset) << text;
    }
    EXPECT_EQ(sv.TimeToDouble(QStringLiteral("0530")), 0);
    EXPECT_EQ(sv.TimeToDouble(QStringLiteral("99999:00")), 0);
}

// Both ends of a period count as inside, and seconds are compared, so 17:00:01 falls outside
// 09:00–17:00. A period ending before it starts (21:00–02:00) does not wrap past midnight, so
// 22:00 is outside. An unparseable time throws a Fault.
TEST(TradingNumbers, TimeOfDayPeriods)
{
    const CStringValues sv;
    EXPECT_TRUE(sv.IsInPeriod("10:00", "09:00", "17:00"));
    EXPECT_TRUE(sv.IsInPeriod("17:00", "09:00", "17:00"));
    EXPECT_TRUE(sv.IsInPeriod("09:00", "09:00", "17:00"));
    EXPECT_FALSE(sv.IsInPeriod("17:00:01", "09:00", "17:00"));
    EXPECT_FALSE(sv.IsInPeriod("22:00", "21:00", "02:00"));
    EXPECT_THROW(sv.IsInPeriod("late", "09:00", "17:00"), Fault);
}

// Both libraries encode the same login to the same text, and each DeCode reverses the other's
// Code, so encoded text moves freely between them.
TEST(TradingSubstitution, SharesTheGeneralAlphabets)
{
    const CStringValues trading;
    const qdg::CStringValues general;
    const QString login = QStringLiteral("Trader_42 pass");
    EXPECT_EQ(trading.Code(login), general.Code(login));
    EXPECT_EQ(general.DeCode(trading.Code(login)), login);
    EXPECT_EQ(trading.DeCode(general.Code(login)), login);
}
