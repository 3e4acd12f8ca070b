#include "trading/model/model_numbers.h"

#include "platform/fault.h"
#include "platform/numbers.h"

#include <cmath>

namespace kestro {

namespace {

bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isTextType(const QVariant &value)
{
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

} // namespace

QString variantKey(const QVariant &value)
{
    if (isNumberType(value))
        return platform::numberText(value.toDouble());
    return value.toString();
}

double roundHalfEven(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const double scale = std::pow(10.0, decimals);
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

bool isEmptyVariant(const QVariant &value)
{
    return !value.isValid();
}

bool isNumericVariant(const QVariant &value)
{
    if (isNumberType(value) || value.typeId() == QMetaType::Bool)
        return true;
    if (isTextType(value))
        return platform::isNumeric(value.toString());
    return false;
}

double variantToDouble(const QVariant &value)
{
    if (isEmptyVariant(value))
        return 0.0;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (isNumberType(value))
        return value.toDouble();
    if (isTextType(value))
        return platform::toDouble(value.toString());
    throw platform::Fault(platform::FaultKind::TypeMismatch, QStringLiteral("Type mismatch"));
}

} // namespace kestro
