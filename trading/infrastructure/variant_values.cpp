/*
 * Classifies QVariant values as Null, empty, whole, numeric or other, and turns them into text.
 * The private type tests feed every public function, and numberValueText combines the other public
 * functions.
 */
#include "trading/infrastructure/variant_values.h"

#include "platform/numbers.h"

namespace kestro {

namespace {

// ULong and ULongLong are left out, so valueText prints them through the double overload rather
// than as whole numbers.
bool isWholeNumberType(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isNumberType(const QVariant &value)
{
    const int id = value.metaType().id();
    return isWholeNumberType(value) || id == QMetaType::Double || id == QMetaType::Float
        || id == QMetaType::ULongLong || id == QMetaType::ULong;
}

} // namespace

bool isNullValue(const QVariant &value)
{
    return value.metaType().id() == QMetaType::Nullptr;
}

// Only a QString counts as empty text; an empty QByteArray or a string of spaces is not treated as
// empty.
bool isNullOrEmptyText(const QVariant &value)
{
    if (!value.isValid() || isNullValue(value))
        return true;
    return value.metaType().id() == QMetaType::QString && value.toString().isEmpty();
}

QString valueText(const QVariant &value)
{
    if (!value.isValid() || isNullValue(value))
        return {};
    if (value.metaType().id() == QMetaType::Bool)
        return platform::booleanText(value.toBool());
    if (isWholeNumberType(value))
        return platform::numberText(value.toLongLong());
    if (isNumberType(value))
        return platform::numberText(value.toDouble());
    return value.toString();
}

// Booleans count as numeric here. Text is numeric only when platform::isNumeric accepts it, and
// dates and every other type are not numeric.
bool isNumericValue(const QVariant &value)
{
    if (isNumberType(value) || value.metaType().id() == QMetaType::Bool)
        return true;
    if (value.metaType().id() == QMetaType::QString)
        return platform::isNumeric(value.toString());
    return false;
}

QString numberValueText(const QVariant &value)
{
    if (isNullOrEmptyText(value) || !isNumericValue(value))
        return {};
    if (value.metaType().id() == QMetaType::QString)
        return platform::numberText(platform::toDouble(value.toString()));
    if (value.metaType().id() == QMetaType::Bool)
        return platform::numberText(value.toBool() ? -1 : 0);
    return valueText(value);
}

} // namespace kestro
