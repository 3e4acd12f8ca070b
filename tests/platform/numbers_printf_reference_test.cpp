// The number texts are built from std::to_chars digits in stack buffers. Here they are checked
// against a straightforward printf-and-std::string rendering of the same rules, over chosen
// values (halves at each decimal count, negatives, -0, the range's ends) and random ones.

#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <QString>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A positive value as digits d1d2d3… standing for d1.d2d3… × 10^exponent, without trailing zeros.
struct Digits
{
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Renders the magnitude with %.14e, which gives 15 significant digits; for example 2.675 gives
// "2.67500000000000e+00", so the digits are "2675" and the exponent is 0.
Digits printfDigits(double value)
{
    Digits d;
    // -0 counts as not negative, so zero never gets a sign.
    d.negative = std::signbit(value) && value != 0.0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    const std::string s(buf);
    const auto e = s.find('e');
    d.exponent = std::atoi(s.c_str() + e + 1);
    // Keeps the first digit and those between the point and the 'e', which drops the decimal
    // point.
    d.digits = s.substr(0, 1) + s.substr(2, e - 2);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits == "0")
        d.exponent = 0;
    return d;
}

std::string printfNumberText(double value)
{
    if (value == 0.0)
        return "0";
    const Digits d = printfDigits(value);
    std::string out = d.negative ? "-" : "";
    // Exponent form is used below 1e-4 or from 1e15 up: 1.5e-7 has digits "15" and exponent -7,
    // giving "1.5E-07", while 0.00012 (exponent -4) gives "0." + "000" + "12".
    if (d.exponent < -4 || d.exponent >= 15) {
        out += d.digits.substr(0, 1);
        if (d.digits.size() > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
        out += exp;
    } else if (d.exponent < 0) {
        out += "0." + std::string(size_t(-d.exponent - 1), '0') + d.digits;
    } else {
        // The whole part has exponent+1 digits: 1234.5 splits "12345" into "1234.5", and 100
        // (digits "1") is padded to "100".
        const size_t whole = size_t(d.exponent) + 1;
        if (d.digits.size() <= whole)
            out += d.digits + std::string(whole - d.digits.size(), '0');
        else
            out += d.digits.substr(0, whole) + "." + d.digits.substr(whole);
    }
    return out;
}

// Rounds half away from zero on the 15-digit decimal form. Example, 9.995 to 2 decimals: whole
// "9", fraction "995"; the third digit '5' sets carry, the fraction shrinks to "99", and "999"
// carries to "1000", which splits into "10" and "00".
std::pair<std::string, std::string> printfRounded(double value, int decimals)
{
    const Digits d = printfDigits(value);
    std::string whole, frac;
    if (d.digits == "0") {
        whole = "0";
    } else if (d.exponent >= 0) {
        const size_t w = size_t(d.exponent) + 1;
        if (d.digits.size() <= w) {
            whole = d.digits + std::string(w - d.digits.size(), '0');
        } else {
            whole = d.digits.substr(0, w);
            frac = d.digits.substr(w);
        }
    } else {
        whole = "0";
        frac = std::string(size_t(-d.exponent - 1), '0') + d.digits;
    }
    bool carry = false;
    if (frac.size() > size_t(decimals)) {
        // Only the first dropped digit decides, since the digits are already rounded to 15
        // significant.
        carry = frac[size_t(decimals)] >= '5';
        frac.resize(size_t(decimals));
    }
    // Short fractions are padded with zeros to exactly the requested count.
    frac.resize(size_t(decimals), '0');
    std::string all = whole + frac;
    for (size_t i = all.size(); carry && i-- > 0;) {
        if (all[i] == '9') {
            all[i] = '0';
        } else {
            ++all[i];
            carry = false;
        }
    }
    if (carry)
        all.insert(all.begin(), '1');
    const size_t wholeLen = all.size() - size_t(decimals);
    std::string w = all.substr(0, wholeLen);
    // Leading zeros are stripped from the whole part, but at least one digit stays.
    while (w.size() > 1 && w.front() == '0')
        w.erase(w.begin());
    return {w, all.substr(wholeLen)};
}

std::string printfFixedText(double value, int decimals, bool thousands)
{
    auto [w, f] = printfRounded(value, decimals);
    if (thousands) {
        // Commas go in from the right: "1234567" becomes "1234,567" and then "1,234,567".
        for (int i = int(w.size()) - 3; i > 0; i -= 3)
            w.insert(size_t(i), 1, ',');
    }
    // A result made only of zeros takes no minus, so -0.004 to 2 decimals gives "0.00".
    const bool zero = w == "0" && f.find_first_not_of('0') == std::string::npos;
    std::string out = (std::signbit(value) && !zero) ? "-" : "";
    out += w;
    if (decimals > 0) {
        out += '.';
        out += f;
    }
    return out;
}

// Rebuilds the rounded decimal text with its sign and reads it back with strtod; -0.001 to 2
// decimals gives "-0.00", which reads as -0.0, and zero is returned unchanged.
double printfRoundHalfAwayFromZero(double value, int decimals)
{
    if (value == 0.0)
        return value;
    const auto [w, f] = printfRounded(value, decimals);
    std::string s = (std::signbit(value) ? "-" : "") + w;
    if (!f.empty())
        s += '.' + f;
    return std::strtod(s.c_str(), nullptr);
}

// Chosen values: halves and near-halves at each decimal count, both signs, -0, carries through
// nines, the double range's ends and values with more than 15 significant digits.
std::vector<double> chosenValues()
{
    std::vector<double> values{0.0, -0.0, 1.0, 0.5, 1.5, 2.5, 0.125, 0.375, 2.675, 1.005, 0.285, 9.995, 99.995,
                               999.995, 0.0001, 0.00001, 0.000123456, 1e-5, 1e-20, 1e-300, 4.9e-324, DBL_MIN,
                               DBL_MAX, 1e15, 1e15 - 1, 999999999999999.0, 1234567890123456789.0, 0.1 + 0.2,
                               1.0 / 3, 2.0 / 3, 123456.789, 1234.5, 1.23456789012345678, 1e22, 1e21 + 0.5};
    // For each decimal count, puts a 5 or a near-5 at the first dropped digit; at 2 decimals, 1 +
    // 4.5·0.01 gives 1.045.
    for (int decimals = 0; decimals <= 10; ++decimals) {
        const double unit = std::pow(10.0, -decimals);
        for (const double whole : {0.0, 1.0, 9.0, 99.0, 12345.0})
            for (const double half : {0.5, 4.5, 5.5, 9.5, 0.4999999, 0.5000001})
                values.push_back(whole + half * unit);
    }
    // The count is taken first so that the negated copies are not negated again; each value is
    // tried with both signs.
    const size_t n = values.size();
    for (size_t i = 0; i < n; ++i)
        values.push_back(-values[i]);
    return values;
}

std::vector<double> randomValues()
{
    // A fixed seed makes the random values the same on every run.
    std::mt19937_64 random(20261215);
    std::vector<double> values;
    std::uniform_real_distribution<double> money(-1e7, 1e7);
    std::uniform_int_distribution<int> decimalsOf(0, 8);
    std::uniform_int_distribution<int> exponentOf(-30, 30);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 1000; ++i) {
        values.push_back(money(random));
        // Values on a decimal grid, the kind prices and money have.
        const double unit = std::pow(10.0, -decimalsOf(random));
        // Divides by 1000, then snaps to a multiple of 10^-decimals, like prices with up to 8
        // decimals.
        values.push_back(std::round(money(random) / 1000 / unit) * unit);
        // Scaling by 10^-30 to 10^30 reaches both the plain and the exponent forms.
        values.push_back(money(random) * std::pow(10.0, exponentOf(random)));
        // Any finite double.
        double any;
        // A random bit pattern taken as a double; NaN and infinities are drawn again.
        do {
            const std::uint64_t b = bits(random);
            std::memcpy(&any, &b, sizeof any);
        } while (!std::isfinite(any));
        values.push_back(any);
    }
    return values;
}

void expectSameTexts(const std::vector<double> &values)
{
    for (const double v : values) {
        // ASSERT stops at the first mismatch, and the streamed value names it.
        ASSERT_EQ(platform::numberText(v).toStdString(), printfNumberText(v)) << v;
        for (int decimals = 0; decimals <= 8; ++decimals) {
            ASSERT_EQ(platform::fixedText(v, decimals, false).toStdString(), printfFixedText(v, decimals, false))
                << v << " to " << decimals;
            ASSERT_EQ(platform::fixedText(v, decimals, true).toStdString(), printfFixedText(v, decimals, true))
                << v << " to " << decimals;
            const double rounded = platform::roundHalfAwayFromZero(v, decimals);
            const double expected = printfRoundHalfAwayFromZero(v, decimals);
            // Checks the sign bit as well, because == counts -0 and 0 as equal.
            ASSERT_TRUE(rounded == expected && std::signbit(rounded) == std::signbit(expected))
                << v << " to " << decimals;
        }
    }
}

} // namespace

TEST(NumberTextDigits, ChosenValuesGiveThePrintfTexts)
{
    expectSameTexts(chosenValues());
}

TEST(NumberTextDigits, RandomValuesGiveThePrintfTexts)
{
    expectSameTexts(randomValues());
}

TEST(NumberTextDigits, ValuesBeyondTheStackBuffersKeepEveryDigit)
{
    // The whole part of DBL_MAX has 309 digits; tiny values many leading fraction zeros.
    EXPECT_EQ(platform::fixedText(DBL_MAX, 2, false).toStdString(), printfFixedText(DBL_MAX, 2, false));
    EXPECT_EQ(platform::fixedText(-DBL_MAX, 0, true).toStdString(), printfFixedText(-DBL_MAX, 0, true));
    // 80 decimals for 1e-300 are all zeros; 120 decimals for 0.5 need a fraction longer than a
    // small buffer.
    EXPECT_EQ(platform::fixedText(1e-300, 80, false).toStdString(), printfFixedText(1e-300, 80, false));
    EXPECT_EQ(platform::fixedText(0.5, 120, false).toStdString(), printfFixedText(0.5, 120, false));
    // 309 whole digits make 103 groups, so 102 commas, plus 3 characters for ".00".
    EXPECT_EQ(platform::formatNumber(DBL_MAX, u"#,##0.00").size(), 309 + 102 + 3);
}

TEST(LeadingNumber, ReadsAsStrtodDoes)
{
    const char *const texts[] = {"1.5",     "  -2.25e3xyz", "+.5",   "5.",     "1e",      "1e+",    "0.1",
                                 "1e400",   "-1e400",       "1e-400", "4.9e-324", "2.4703282292062328e-324",
                                 "\t\n7.25 ", "123456789012345678901234567890", "0.30000000000000004441",
                                 "9007199254740993", "1.00000000000000011102230246251565404236316680908203125"};
    // Leading spaces, tabs and newlines are skipped before strtod, matching what leadingNumber
    // skips.
    for (const char *text : texts) {
        const char *start = text;
        while (*start == ' ' || *start == '\t' || *start == '\n')
            ++start;
        double expected = std::strtod(start, nullptr);
        // On overflow strtod gives infinity, whereas leadingNumber gives the largest finite double
        // of the same sign.
        if (std::isinf(expected))
            expected = expected > 0 ? DBL_MAX : -DBL_MAX;
        EXPECT_EQ(platform::leadingNumber(QString::fromLatin1(text)), expected) << text;
    }
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> any(-1e9, 1e9);
    for (int i = 0; i < 2000; ++i) {
        char text[40];
        // Plain decimal texts with 0 to 11 decimals, from a fixed seed.
        std::snprintf(text, sizeof text, "%.*f", int(i % 12), any(random));
        EXPECT_EQ(platform::leadingNumber(QString::fromLatin1(text)), std::strtod(text, nullptr)) << text;
    }
}
