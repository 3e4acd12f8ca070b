#include "trading/model/model_numbers.h"

#include "platform/fault.h"
#include "trading/model/price_format.h"

#include <cmath>

namespace kestro {

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = powerOfTen(decimals);
    const double scaled = value * scale;
    if (!std::isfinite(scaled))
        return value; // too large to carry any decimals
    return std::nearbyint(scaled) / scale; // default rounding mode: halves to even
}

void objectNotSet()
{
    throw platform::Fault(platform::FaultKind::Object, QStringLiteral("Object variable not set"));
}

double checkedResult(double value)
{
    if (!std::isfinite(value))
        throw platform::Fault(platform::FaultKind::Overflow, QStringLiteral("Overflow"));
    return value;
}

} // namespace kestro
