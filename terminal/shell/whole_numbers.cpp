/*
 * Reads 32-bit whole numbers from text. Both readers round through fitInt32, so they share the
 * same rounding and range rule.
 */
#include "terminal/shell/whole_numbers.h"

#include "platform/numbers.h"

#include <cmath>
#include <limits>

namespace marvane {

namespace {

std::optional<qint32> fitInt32(double value)
{
    // With the default rounding, 2.5 becomes 2 and 3.5 becomes 4.
    const double r = std::nearbyint(value); // the default rounding mode: halves to even
    // Written as a negation so that NaN fails the check too. For example, 2147483647.6 rounds to
    // 2147483648, which is above the maximum and gives none.
    if (!(r >= double(std::numeric_limits<qint32>::min()) && r <= double(std::numeric_limits<qint32>::max())))
        return std::nullopt;
    return platform::roundToInt32(r);
}

} // namespace

qint32 leadingInt32(QStringView text)
{
    // Text with no leading number, or one out of range, gives 0.
    return fitInt32(platform::leadingNumber(text)).value_or(0);
}

std::optional<qint32> strictInt32(QStringView text)
{
    // The whole text must read as a number before it is converted.
    if (!platform::isNumeric(text))
        return std::nullopt;
    return fitInt32(platform::toDouble(text));
}

} // namespace marvane
