#include "platform/fault.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace platform;

TEST(NumberText, Table)
{
    // Up to 15 significant digits; from 1e15 up or below 1e-4 the form is dE±dd, so 0.000099 gives
    // "9.9E-05".
    const struct { double v; const char *text; } cases[] = {
        {0, "0"}, {-0.0, "0"}, {5, "5"}, {-5, "-5"}, {1.5, "1.5"}, {-0.25, "-0.25"},
        {0.1 + 0.2, "0.3"},                         // 15 significant digits hide the binary noise
        {123456789012345, "123456789012345"},
        {999999999999999, "999999999999999"},
        {1e15, "1E+15"}, {1.5e15, "1.5E+15"}, {-2e20, "-2E+20"}, {1e100, "1E+100"},
        {999999999999999.9, "1E+15"},               // rounds up into the exponent form
        {0.0001, "0.0001"}, {0.00012, "0.00012"},
        {0.00001, "1E-05"}, {0.000099, "9.9E-05"}, {1.5e-7, "1.5E-07"},
        {1.23456789012345678, "1.23456789012346"},
        {100, "100"}, {1.1, "1.1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(numberText(c.v), c.text) << c.text;
    EXPECT_EQ(numberText(qint64(-42)), "-42");
    // A non-negative number gets a leading blank where a minus would go, so signed and unsigned
    // texts line up.
    EXPECT_EQ(numberTextWithSign(5.0), " 5");
    EXPECT_EQ(numberTextWithSign(-5.0), "-5");
    EXPECT_EQ(numberTextWithSign(0), " 0");
    EXPECT_EQ(numberTextWithSign(-3), "-3");
    EXPECT_EQ(numberTextWithSign(qint64(-2147483648LL)), "-2147483648");
}

TEST(LeadingNumber, Table)
{
    // The longest numeric prefix is read, and 0 comes back when there is none. "\r5" gives 0
    // because a carriage return is not a skipped blank, "- 5" gives 0 because no blank may follow
    // the sign, "1,234" stops at the comma, and overflow gives ±DBL_MAX.
    const struct { const char *text; double v; } cases[] = {
        {"", 0}, {"abc", 0}, {"12", 12}, {"  \t\n12abc", 12}, {"-3.5x", -3.5}, {"+7", 7},
        {"1.2.3", 1.2}, {".5", 0.5}, {"5.", 5}, {"1e3", 1000}, {"1E-2z", 0.01}, {"2e", 2},
        {"2e+", 2}, {"1,234", 1}, {"- 5", 0}, {"\r5", 0}, {"1e999", DBL_MAX}, {"-1e999", -DBL_MAX},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(QString::fromLatin1(c.text)), c.v) << c.text;
}

TEST(StrictConversion, AcceptsNumbersWithBlanksAndThousands)
{
    // Unlike leadingNumber, the whole text must be a number, with outer blanks and thousands
    // commas allowed.
    EXPECT_DOUBLE_EQ(toDouble(u" 12.5 "), 12.5);
    EXPECT_DOUBLE_EQ(toDouble(u"1,234.50"), 1234.5);
    EXPECT_DOUBLE_EQ(toDouble(u"-1e3"), -1000);
    EXPECT_DOUBLE_EQ(toDouble(u".5"), 0.5);
    EXPECT_DOUBLE_EQ(toDouble(u"+3"), 3);
    EXPECT_TRUE(isNumeric(u"1,000"));
    EXPECT_FALSE(isNumeric(u"1x"));
}

// The non-throwing form answers toDouble's value exactly, also past the fast reader's range
// (magnitudes too small for a double, digits beyond a double's precision), and none where
// toDouble faults.
TEST(StrictConversion, StrictDoubleMatchesToDouble)
{
    // "1e-400" reads as 0 without a fault, and "-0" keeps its sign, which is checked with signbit.
    const struct { const char *text; double v; } numbers[] = {
        {" +1.2345 ", 1.2345}, {"1,234.5", 1234.5}, {"-0", -0.0}, {"1e-400", 0.0}, {"-2e-320", -2e-320},
        {"0.1000000000000000055511151231257827", 0.1}, {"1.7976931348623157e308", DBL_MAX},
    };
    for (const auto &c : numbers) {
        const QString text = QString::fromLatin1(c.text);
        const std::optional<double> read = strictDouble(text);
        ASSERT_TRUE(read.has_value()) << c.text;
        EXPECT_EQ(*read, c.v) << c.text;
        EXPECT_EQ(std::signbit(*read), std::signbit(c.v)) << c.text;
        EXPECT_EQ(*read, toDouble(text)) << c.text;
    }
    for (const char *text : {"", "1e", "1.2.3", "\r\n", "1e999", "-1e400"})
        EXPECT_FALSE(strictDouble(QString::fromLatin1(text)).has_value()) << text;
}

TEST(StrictConversion, RoundsHalvesToEvenAndChecksRange)
{
    // Halves round to the even integer, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2; both 32-bit
    // bounds convert exactly.
    const struct { const char *text; qint32 v; } cases[] = {
        {"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"0.5", 0}, {"1.5", 2}, {"2.4999", 2},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toInt32(QString::fromLatin1(c.text)), c.v) << c.text;
    EXPECT_EQ(toInt16(u"32767"), 32767);
    EXPECT_EQ(toByte(u"255"), 255);
    // Halves go to even here too, so -0.5 gives 0.
    EXPECT_EQ(roundToInt64(-0.5), 0);
}

TEST(StrictConversion, RaisesFaultsWithClearMessages)
{
    // Malformed text is TypeMismatch and a value too large for a double is Overflow; each message
    // must contain the input. ",5" fails because a comma cannot lead.
    const struct { const char *text; FaultKind kind; } cases[] = {
        {"", FaultKind::TypeMismatch}, {"  ", FaultKind::TypeMismatch}, {"abc", FaultKind::TypeMismatch},
        {"12abc", FaultKind::TypeMismatch}, {"1.2.3", FaultKind::TypeMismatch}, {",5", FaultKind::TypeMismatch},
        {"1e", FaultKind::TypeMismatch}, {"-", FaultKind::TypeMismatch}, {"1e999", FaultKind::Overflow},
    };
    for (const auto &c : cases) {
        try {
            toDouble(QString::fromLatin1(c.text));
            ADD_FAILURE() << "no fault for '" << c.text << "'";
        } catch (const Fault &f) {
            EXPECT_EQ(f.kind(), c.kind) << c.text;
            EXPECT_TRUE(f.message().contains(QString::fromLatin1(c.text))) << f.what();
        }
    }
    EXPECT_THROW(toInt32(u"2147483648"), Fault);
    EXPECT_THROW(toInt32(u"2147483647.5"), Fault); // rounds to even: 2147483648
    EXPECT_THROW(toInt16(u"32768"), Fault);
    EXPECT_THROW(toByte(u"-1"), Fault);
    // 1e19 is above the largest 64-bit integer, about 9.22e18.
    EXPECT_THROW(toInt64(u"1e19"), Fault);
    try {
        // Out of range for 16 bits, so the fault's kind must be Overflow and not TypeMismatch.
        toInt16(u"40000");
    } catch (const Fault &f) {
        EXPECT_EQ(f.kind(), FaultKind::Overflow);
    }
}

TEST(Booleans, TextAndNumbers)
{
    // Blanks and letter case are ignored, -1 and 0 are the numeric forms, and other words fault;
    // booleanText gives the capitalised words.
    EXPECT_TRUE(toBoolean(u"True"));
    EXPECT_TRUE(toBoolean(u" TRUE "));
    EXPECT_FALSE(toBoolean(u"false"));
    EXPECT_TRUE(toBoolean(u"-1"));
    EXPECT_FALSE(toBoolean(u"0"));
    EXPECT_THROW(toBoolean(u"yes"), Fault);
    EXPECT_EQ(booleanText(true), "True");
    EXPECT_EQ(booleanText(false), "False");
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbourOfTheBinaryValue)
{
    // Works on the stored binary value: 0.125 is exact and goes to 0.12, while 1.005 lies below
    // the half and gives 1.00. Negative decimals round to tens, so 125 gives 120 and 135 gives
    // 140. NaN and -infinity pass through.
    const struct { double v; int decimals; double rounded; } cases[] = {
        {0.125, 2, 0.12}, {0.375, 2, 0.38}, {-0.125, 2, -0.12}, {2500, 2, 2500}, {2.5, 0, 2}, {3.5, 0, 4},
        {1.005, 2, 1.0},  // 1.005 is stored a little below the half
        {1234.5678, 3, 1234.568}, {125, -1, 120}, {135, -1, 140},
        {1e300, 10, 1e300}, // too large to carry decimals: unchanged
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(roundHalfEven(c.v, c.decimals), c.rounded) << c.v << " to " << c.decimals;
    EXPECT_TRUE(std::isnan(roundHalfEven(std::nan(""), 2)));
    EXPECT_EQ(roundHalfEven(-HUGE_VAL, 2), -HUGE_VAL);
}

TEST(FixedText, HalvesAwayFromZeroAndNoNegativeZero)
{
    // The decimal form is rounded, so 2.675 gives 2.68 although its binary value lies below the
    // half; a negative value that rounds to zero prints without a minus.
    const struct { double v; int decimals; bool thousands; const char *text; } cases[] = {
        {1234.5, 2, true, "1,234.50"}, {0.125, 2, false, "0.13"}, {-0.125, 2, false, "-0.13"},
        {2.675, 2, false, "2.68"},  // the decimal form is rounded, not the binary one
        {1.005, 2, false, "1.01"}, {-0.001, 2, false, "0.00"}, {-0.004, 2, true, "0.00"},
        {999.995, 2, true, "1,000.00"}, {1234567.891, 2, true, "1,234,567.89"},
        {-1234567.891, 2, true, "-1,234,567.89"}, {2.5, 0, false, "3"}, {-2.5, 0, false, "-3"},
        {0, 2, false, "0.00"}, {1e-20, 4, false, "0.0000"}, {123, 3, false, "123.000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fixedText(c.v, c.decimals, c.thousands), c.text) << c.text;
    EXPECT_EQ(moneyText(-0.0049), "0.00");
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(1.23456, 4), 1.2346);
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(-1.5, 0), -2);
    // 0.285 is stored slightly below the half, but its 15-digit form rounds up to 0.29.
    EXPECT_DOUBLE_EQ(roundHalfAwayFromZero(0.285, 2), 0.29);
}
