#include "client_api/facade/price_number.h"

#include "platform/numbers.h"

namespace orbiton {

// Reads price texts in two stages. plainPriceNumber handles digit strings with at most one
// interior point by building an integer and dividing it by a power of ten. priceNumber falls back
// to platform::strictDouble for any text the direct reading refuses.
std::optional<double> plainPriceNumber(QStringView text)
{
    constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMaxDigits = 15; // below 2^53: every such whole number is an exact double
    const qsizetype size = text.size();
    // A text longer than 16 characters cannot be at most 15 digits plus one point, so it is
    // refused before scanning.
    if (size == 0 || size > kMaxDigits + 1)
        return std::nullopt;
    qint64 digits = 0;
    qsizetype count = 0, point = -1;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9') {
            digits = digits * 10 + (c - u'0');
            ++count;
        } else if (c == u'.' && point < 0) {
            point = i;
        } else {
            return std::nullopt;
        }
    }
    // "5." and ".5" are no plain prices.
    if (count > kMaxDigits || point == 0 || point == size - 1)
        return std::nullopt;
    // For example, "1.2345" gives digits 12345, point 1 and decimals 4, so the result is 12345 /
    // 1e4.
    const qsizetype decimals = point < 0 ? 0 : size - 1 - point;
    return double(digits) / kPowers[decimals];
}

std::optional<double> priceNumber(QStringView text)
{
    if (const std::optional<double> plain = plainPriceNumber(text))
        return plain;
    return platform::strictDouble(text);
}

} // namespace orbiton
