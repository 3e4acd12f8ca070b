/*
 * Raises the model's missing-object and overflow faults, and tests and names money figures against
 * MoneyBound.
 */
#include "trading/model/model_numbers.h"

#include "platform/fault.h"
#include "platform/numbers.h"

#include <cmath>

namespace kestro {

void objectNotSet()
{
    throw platform::Fault(platform::FaultKind::Object, QStringLiteral("Object variable not set"));
}

double checkedResult(double value)
{
    // Both NaN and infinities raise the fault.
    if (!std::isfinite(value))
        throw platform::Fault(platform::FaultKind::Overflow, QStringLiteral("Overflow"));
    return value;
}

bool keepsCents(double figure)
{
    // The comparison is false for NaN, so NaN is refused too.
    return std::fabs(figure) <= MoneyBound; // false for NaN
}

QString beyondBoundReason()
{
    return QStringLiteral("the figures cannot hold it");
}

QString namedFigure(const char *name, double value)
{
    return QLatin1String(name) + QLatin1Char(' ') + platform::numberText(value);
}

} // namespace kestro
