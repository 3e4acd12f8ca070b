#include "terminal/shell/number_shape.h"

#include "platform/numbers.h"
#include "trading/infrastructure/string_values.h"
#include "trading/model/price_format.h"

#include <cmath>

namespace marvane {

QString NumberShape::text(double value) const
{
    switch (m_kind) {
    case Kind::Money:
        return kestro::CStringValues().ToCurrencyVal(value, true);
    case Kind::MoneyPercent:
        return kestro::CStringValues().ToCurrencyVal(value, true) + QLatin1Char('%');
    case Kind::Plain:
        return platform::numberText(value);
    case Kind::Price:
        // FormatPrice's text: none for a value that is no price.
        return std::isfinite(value) ? kestro::priceText(value, m_pipLocation) : QString();
    }
    return {};
}

double NumberShape::shown(double value) const
{
    if (!std::isfinite(value))
        return 0;
    switch (m_kind) {
    case Kind::Money:
    case Kind::MoneyPercent:
        return platform::roundHalfAwayFromZero(value, 2);
    case Kind::Plain:
        return kestro::numberTextValue(value);
    case Kind::Price:
        return kestro::priceTextValue(value, m_pipLocation);
    }
    return 0;
}

} // namespace marvane
