#include "platform/numbers.h"

#include "platform/fault.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace platform {

namespace {

// Digits are written into stack buffers: a price wave formats several numbers for each of
// hundreds of accounts, and printf's digit generation or a heap string per number would be
// most of its cost. std::to_chars with a precision gives exactly printf's digits.
using DigitBuffer = QVarLengthArray<char, 64>;

// 15 significant digits and the decimal exponent of the first digit.
struct Digits
{
    bool negative = false;
    char digits[15] = {}; // without trailing zeros, at least one digit
    int count = 0;
    int exponent = 0; // value = 0.d1d2d3... * 10^(exponent+1)
    bool zero() const { return count == 1 && digits[0] == '0'; }
};

// Only for finite values.
Digits decompose(double value)
{
    Digits d;
    d.negative = std::signbit(value) && value != 0.0;
    char buf[32];
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    // buf = "d.dddddddddddddde[+-]xx"
    const char *const end = written.ptr;
    const char *const e = std::find(static_cast<const char *>(buf), end, 'e');
    const char *exponent = e + 1;
    if (exponent != end && *exponent == '+')
        ++exponent; // from_chars takes no plus sign
    std::from_chars(exponent, end, d.exponent);
    d.digits[d.count++] = buf[0];
    for (const char *c = buf + 2; c < e && d.count < 15; ++c)
        d.digits[d.count++] = *c;
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    if (d.zero())
        d.exponent = 0;
    return d;
}

void appendZeros(DigitBuffer &out, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i)
        out.append('0');
}

QString latin1Text(const DigitBuffer &text)
{
    return QString::fromLatin1(text.constData(), text.size());
}

// The value of a decimal text in the C locale's form ("-12.5e3"). from_chars gives the
// correctly rounded value, as strtod does, without its locale and at a fraction of its cost;
// strtod still settles what from_chars leaves to it: a magnitude beyond the double range, which
// reads as infinity, 0 or a subnormal.
double decimalValue(DigitBuffer &text)
{
    const char *first = text.constData();
    const char *const last = first + text.size();
    if (first != last && *first == '+')
        ++first; // from_chars takes no plus sign
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc() && ptr == last)
        return value;
    text.append('\0');
    return std::strtod(text.constData(), nullptr);
}

[[noreturn]] void fault(FaultKind kind, QStringView text, const char *what)
{
    throw Fault(kind, QStringLiteral("'%1' %2").arg(text.toString(), QLatin1String(what)));
}

// Only ASCII digits make a number: other scripts' digits ("٣", "５") are no number text.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}


// Validates the strict form and writes the text without blanks and thousands separators;
// false when the text is not a number in that form.
bool strictForm(QStringView text, DigitBuffer &out)
{
    const QStringView t = text.trimmed();
    const QChar *c = t.data();
    const QChar *const end = c + t.size();
    if (c != end && (*c == u'+' || *c == u'-'))
        out.push_back(char((c++)->unicode()));
    int intDigits = 0, fracDigits = 0;
    for (; c != end && (isAsciiDigit(*c) || (*c == u',' && intDigits > 0)); ++c) {
        if (*c != u',') {
            out.push_back(char(c->unicode()));
            ++intDigits;
        }
    }
    if (c != end && *c == u'.') {
        out.push_back('.');
        for (++c; c != end && isAsciiDigit(*c); ++c) {
            out.push_back(char(c->unicode()));
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return false;
    if (c != end && (*c == u'e' || *c == u'E')) {
        out.push_back('e');
        ++c;
        if (c != end && (*c == u'+' || *c == u'-'))
            out.push_back(char((c++)->unicode()));
        int expDigits = 0;
        for (; c != end && isAsciiDigit(*c); ++c) {
            out.push_back(char(c->unicode()));
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    return c == end;
}

enum class StrictRead { Number, NoNumber, OutOfRange };

// The value of a strict-form number.
StrictRead readStrict(QStringView text, double &value)
{
    DigitBuffer s;
    if (!strictForm(text, s))
        return StrictRead::NoNumber;
    value = decimalValue(s);
    return std::isinf(value) ? StrictRead::OutOfRange : StrictRead::Number;
}

} // namespace

QString numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0.0)
        return QStringLiteral("0");
    const Digits d = decompose(value);
    DigitBuffer out;
    if (d.negative)
        out.append('-');
    if (d.exponent < -4 || d.exponent >= 15) {
        out.append(d.digits[0]);
        if (d.count > 1) {
            out.append('.');
            out.append(d.digits + 1, d.count - 1);
        }
        const int magnitude = std::abs(d.exponent);
        out.append('E');
        out.append(d.exponent < 0 ? '-' : '+');
        if (magnitude < 10)
            out.append('0');
        char exp[8];
        out.append(exp, std::to_chars(exp, exp + sizeof exp, magnitude).ptr - exp);
    } else if (d.exponent < 0) {
        out.append('0');
        out.append('.');
        appendZeros(out, -d.exponent - 1);
        out.append(d.digits, d.count);
    } else {
        const int whole = d.exponent + 1;
        if (d.count <= whole) {
            out.append(d.digits, d.count);
            appendZeros(out, whole - d.count);
        } else {
            out.append(d.digits, whole);
            out.append('.');
            out.append(d.digits + whole, d.count - whole);
        }
    }
    return latin1Text(out);
}

QString numberText(qint64 value)
{
    return QString::number(value);
}

namespace {

QString withSignPlace(const QString &text)
{
    return text.startsWith(u'-') ? text : QLatin1Char(' ') + text;
}

} // namespace

QString numberTextWithSign(double value) { return withSignPlace(numberText(value)); }
QString numberTextWithSign(qint64 value) { return withSignPlace(numberText(value)); }

double leadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n'))
        ++i;
    DigitBuffer s;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        s.push_back(char(text[i++].unicode()));
    bool dot = false;
    int digits = 0;
    while (i < n) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            s.push_back(char(c));
            ++digits;
        } else if (c == u'.' && !dot) {
            s.push_back('.');
            dot = true;
        } else {
            break;
        }
        ++i;
    }
    if (digits == 0)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        const qsizetype mantissa = s.size();
        s.push_back('e');
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            s.push_back(char(text[j++].unicode()));
        int expDigits = 0;
        while (j < n && text[j].unicode() >= u'0' && text[j].unicode() <= u'9') {
            s.push_back(char(text[j++].unicode()));
            ++expDigits;
        }
        if (expDigits == 0)
            s.resize(mantissa);
    }
    double v = decimalValue(s);
    if (std::isinf(v))
        v = v > 0 ? DBL_MAX : -DBL_MAX;
    return v;
}

double toDouble(QStringView text)
{
    double v = 0;
    switch (readStrict(text, v)) {
    case StrictRead::Number:
        return v;
    case StrictRead::NoNumber:
        fault(FaultKind::TypeMismatch, text, "is not a number");
    case StrictRead::OutOfRange:
        break;
    }
    fault(FaultKind::Overflow, text, "is out of the number range");
}

std::optional<double> strictDouble(QStringView text)
{
    double v = 0;
    if (readStrict(text, v) != StrictRead::Number)
        return std::nullopt;
    return v;
}

bool isNumeric(QStringView text)
{
    return strictDouble(text).has_value();
}

template <typename T>
static T roundTo(double value, const char *typeName)
{
    const double r = std::nearbyint(value); // default rounding mode: halves to even
    if (!(r >= double(std::numeric_limits<T>::min()) && r <= double(std::numeric_limits<T>::max()))
        || (sizeof(T) == 8 && r >= 9223372036854775808.0))
        throw Fault(FaultKind::Overflow,
                    QStringLiteral("%1 does not fit in %2").arg(numberText(value), QLatin1String(typeName)));
    return T(r);
}

qint32 roundToInt32(double value) { return roundTo<qint32>(value, "a 32-bit whole number"); }
qint16 roundToInt16(double value) { return roundTo<qint16>(value, "a 16-bit whole number"); }
qint64 roundToInt64(double value) { return roundTo<qint64>(value, "a 64-bit whole number"); }

qint32 toInt32(QStringView text) { return roundToInt32(toDouble(text)); }
qint16 toInt16(QStringView text) { return roundToInt16(toDouble(text)); }
qint64 toInt64(QStringView text) { return roundToInt64(toDouble(text)); }
quint8 toByte(QStringView text) { return roundTo<quint8>(toDouble(text), "a byte"); }

bool toBoolean(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    return toDouble(t) != 0.0;
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

namespace {

// |value| rounded half away from zero to `decimals` places, on its 15-digit decimal form: the
// digits of the whole part (no leading zeros, at least one digit) and then exactly `decimals`
// fraction digits.
struct Rounded
{
    DigitBuffer digits;
    qsizetype first = 0; // where the whole part starts in digits
    qsizetype wholeLength = 0;
    const char *whole() const { return digits.constData() + first; }
    const char *fraction() const { return whole() + wholeLength; }
    qsizetype fractionLength() const { return digits.size() - first - wholeLength; }
    bool isZero() const
    {
        return std::all_of(digits.cbegin() + first, digits.cend(), [](char c) { return c == '0'; });
    }
};

Rounded roundedDigits(double value, int decimals)
{
    const Digits d = decompose(value);
    Rounded r;
    DigitBuffer &all = r.digits;
    // The whole part and the fraction, as the digits place them.
    qsizetype whole = 1;
    if (d.zero()) {
        all.append('0');
    } else if (d.exponent >= 0) {
        whole = d.exponent + 1;
        if (d.count <= whole) {
            all.append(d.digits, d.count);
            appendZeros(all, whole - d.count);
        } else {
            all.append(d.digits, d.count);
        }
    } else {
        all.append('0');
        appendZeros(all, -d.exponent - 1);
        all.append(d.digits, d.count);
    }
    bool carry = false;
    if (all.size() - whole > decimals) {
        carry = all[whole + decimals] >= '5';
        all.resize(whole + decimals);
    } else {
        appendZeros(all, whole + decimals - all.size());
    }
    for (qsizetype i = all.size(); carry && i-- > 0;) {
        if (all[i] == '9') {
            all[i] = '0';
        } else {
            ++all[i];
            carry = false;
        }
    }
    if (carry) {
        all.insert(all.begin(), '1');
        ++whole;
    }
    while (whole > 1 && all[r.first] == '0') {
        ++r.first;
        --whole;
    }
    r.wholeLength = whole;
    return r;
}

// The whole part with a thousands separator before every third digit from the right.
void appendWhole(DigitBuffer &out, const Rounded &r, bool thousands)
{
    for (qsizetype i = 0; i < r.wholeLength; ++i) {
        if (thousands && i > 0 && (r.wholeLength - i) % 3 == 0)
            out.append(',');
        out.append(r.whole()[i]);
    }
}

} // namespace

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // Money and prices round to a few places: their powers of ten are looked up, as std::pow
    // gives them, instead of computed per call.
    constexpr int kTabled = 22; // 10^22 is the largest power of ten a double holds exactly
    static const auto powers = [] {
        std::array<double, kTabled + 1> p{};
        for (int i = 0; i <= kTabled; ++i)
            p[size_t(i)] = std::pow(10.0, i);
        return p;
    }();
    const double scale = decimals >= 0 && decimals <= kTabled ? powers[size_t(decimals)] : std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (!std::isfinite(scaled))
        return value; // too large to carry any decimals
    return std::nearbyint(scaled) / scale; // default rounding mode: halves to even
}

double roundHalfAwayFromZero(double value, int decimals)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    if (decimals < 0)
        decimals = 0;
    const Rounded r = roundedDigits(value, decimals);
    DigitBuffer s;
    if (std::signbit(value))
        s.append('-');
    s.append(r.whole(), r.wholeLength);
    if (r.fractionLength() > 0) {
        s.append('.');
        s.append(r.fraction(), r.fractionLength());
    }
    return decimalValue(s);
}

QString fixedText(double value, int decimals, bool thousands)
{
    if (!std::isfinite(value))
        return numberText(value);
    if (decimals < 0)
        decimals = 0;
    const Rounded r = roundedDigits(value, decimals);
    DigitBuffer out;
    if (std::signbit(value) && !r.isZero())
        out.append('-');
    appendWhole(out, r, thousands);
    if (decimals > 0) {
        out.append('.');
        out.append(r.fraction(), r.fractionLength());
    }
    return latin1Text(out);
}

bool isNumberFormat(QStringView format)
{
    if (format.count(u'.') > 1 || (!format.contains(u'0') && !format.contains(u'#')))
        return false;
    for (const QChar c : format) {
        if (!QStringView(u"0#.,%").contains(c))
            return false;
    }
    return true;
}

QString formatNumber(double value, QStringView format)
{
    if (!std::isfinite(value))
        return numberText(value);
    const bool percent = format.contains(u'%');
    const double v = percent ? value * 100 : value;
    const qsizetype dot = format.indexOf(u'.');
    const QStringView whole = dot < 0 ? format : format.first(dot);
    const QStringView fraction = dot < 0 ? QStringView() : format.sliced(dot + 1);
    const qsizetype maxDecimals = fraction.count(u'0') + fraction.count(u'#');
    const qsizetype minDecimals = fraction.count(u'0');
    const qsizetype minWhole = whole.count(u'0');

    const Rounded r = roundedDigits(std::fabs(v), int(maxDecimals));
    std::string w(r.whole(), size_t(r.wholeLength));
    std::string f(r.fraction(), size_t(r.fractionLength()));
    while (qsizetype(f.size()) > minDecimals && !f.empty() && f.back() == '0')
        f.pop_back();
    const bool zero = w.find_first_not_of('0') == std::string::npos && f.find_first_not_of('0') == std::string::npos;
    if (w == "0" && minWhole == 0)
        w.clear();
    if (qsizetype(w.size()) < minWhole)
        w.insert(0, size_t(minWhole) - w.size(), '0');
    if (whole.contains(u',')) {
        for (int i = int(w.size()) - 3; i > 0; i -= 3)
            w.insert(size_t(i), 1, ',');
    }
    std::string out = (v < 0 && !zero) ? "-" : "";
    out += w;
    if (!f.empty()) {
        out += '.';
        out += f;
    }
    if (percent)
        out += '%';
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

} // namespace platform
