#include "trading/model/variant_values.h"

#include "platform/fault.h"
#include "platform/numbers.h"

#include <QDateTime>

namespace kestro {

namespace {

bool isNumberType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

[[noreturn]] void invalidUseOfNull()
{
    throw platform::Fault(platform::FaultKind::TypeMismatch, QStringLiteral("Invalid use of Null"));
}

} // namespace

bool isEmptyText(const QVariant &value)
{
    return !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

QString strictVariantText(const QVariant &value)
{
    const int type = value.typeId();
    if (!value.isValid())
        return {};
    if (type == QMetaType::Nullptr)
        invalidUseOfNull();
    if (type == QMetaType::QString)
        return value.toString();
    if (type == QMetaType::Bool)
        return platform::booleanText(value.toBool());
    if (type == QMetaType::Double || type == QMetaType::Float)
        return platform::numberText(value.toDouble());
    if (isNumberType(type))
        return platform::numberText(value.toLongLong());
    if (type == QMetaType::QTime)
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    if (type == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (type == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return value.toString();
}

double variantNumber(const QVariant &value)
{
    const int type = value.typeId();
    if (!value.isValid())
        return 0.0;
    if (type == QMetaType::Nullptr)
        invalidUseOfNull();
    if (type == QMetaType::Double)
        return value.toDouble();
    if (isNumberType(type))
        return value.toDouble();
    if (type == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (type == QMetaType::QString)
        return platform::toDouble(value.toString());
    throw platform::Fault(platform::FaultKind::TypeMismatch,
                          QStringLiteral("A %1 is not a number").arg(QLatin1String(value.typeName())));
}

double leadingNumberOf(const QVariant &value)
{
    if (isNullVariant(value))
        return 0.0;
    return platform::leadingNumber(strictVariantText(value));
}

QVariant nvl(const QVariant &value, const QVariant &fallback)
{
    return isNullVariant(value) || isEmptyText(value) ? fallback : value;
}

} // namespace kestro
