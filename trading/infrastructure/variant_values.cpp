#include "trading/infrastructure/variant_values.h"

#include "platform/numbers.h"
#include "platform/variants.h"

namespace kestro {

QString numberValueText(const QVariant &value)
{
    if (platform::isNullOrEmptyText(value) || !platform::isNumeric(value))
        return {};
    if (value.typeId() == QMetaType::QString)
        return platform::numberText(platform::toDouble(value.toString()));
    return platform::variantText(value);
}

} // namespace kestro
