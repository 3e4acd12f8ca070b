/*
 * Checks and converts QVariant arguments, treating an invalid variant as Empty. Null comes from
 * platform::isNull or the Nullptr type, and reading text or a number from it raises a TypeMismatch
 * fault.
 */
#include "trading/model/variant_values.h"

#include "platform/fault.h"
#include "platform/numbers.h"
#include "platform/variants.h"

namespace kestro {

namespace {

[[noreturn]] void invalidUseOfNull()
{
    throw platform::Fault(platform::FaultKind::TypeMismatch, QStringLiteral("Invalid use of Null"));
}

} // namespace

bool isNullVariant(const QVariant &value)
{
    return platform::isNull(value);
}

bool isEmptyVariant(const QVariant &value)
{
    return !value.isValid();
}

bool isEmptyText(const QVariant &value)
{
    // Only a QString counts as text here, so other empty kinds are not treated as empty text.
    return !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

bool isNumericVariant(const QVariant &value)
{
    return platform::isNumericValue(value);
}

QString variantText(const QVariant &value)
{
    if (platform::isNull(value))
        invalidUseOfNull();
    return platform::variantText(value);
}

double variantNumber(const QVariant &value)
{
    const int type = value.typeId();
    // Empty is tested before Null and reads as 0.
    if (!value.isValid())
        return 0.0;
    if (type == QMetaType::Nullptr)
        invalidUseOfNull();
    // The usual kinds are read in place, without a conversion call.
    if (type == QMetaType::Double)
        return *static_cast<const double *>(value.constData());
    if (type == QMetaType::Int)
        return *static_cast<const int *>(value.constData());
    if (platform::holdsNumber(value))
        return value.toDouble();
    // True reads as -1.
    if (type == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (type == QMetaType::QString)
        return platform::toDouble(value.toString());
    // Any other kind, such as a date, raises a fault that names its type.
    throw platform::Fault(platform::FaultKind::TypeMismatch,
                          QStringLiteral("A %1 is not a number").arg(QLatin1String(value.typeName())));
}

double leadingNumberOf(const QVariant &value)
{
    // Null reads as 0 here, where variantText would raise a fault.
    if (isNullVariant(value))
        return 0.0;
    return platform::leadingNumber(variantText(value));
}

QVariant nvl(const QVariant &value, const QVariant &fallback)
{
    // nvl("", 5) gives 5, while nvl(0, 5) keeps the 0.
    return isNullVariant(value) || isEmptyText(value) ? fallback : value;
}

} // namespace kestro
