/*
 * Implements the Empty/Null/text conventions over QVariant. The type tests decide by typeId,
 * variantText renders any value as text, and variantNumber converts strictly, raising a
 * TypeMismatch fault for Null and for kinds it cannot read. strictVariantText, leadingNumberOf and
 * nvl are built on these two.
 */
#include "platform/variants.h"

#include "platform/date_format.h"
#include "platform/dates.h"
#include "platform/fault.h"
#include "platform/numbers.h"

#include <QDateTime>

namespace platform {

namespace {

[[noreturn]] void invalidUseOfNull()
{
    throw Fault(FaultKind::TypeMismatch, QStringLiteral("Invalid use of Null"));
}

} // namespace

bool isNull(const QVariant &value)
{
    return value.typeId() == QMetaType::Nullptr;
}

bool isEmptyText(const QVariant &value)
{
    // Null is a valid variant whose typeId is Nullptr, so it fails both tests and is not empty
    // text here.
    return !value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

bool isNullOrEmptyText(const QVariant &value)
{
    if (!value.isValid() || isNull(value))
        return true;
    return value.typeId() == QMetaType::QString && value.toString().isEmpty();
}

bool holdsNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    // The char kinds count as numbers, so variantText gives their code as number text; for
    // example, 'A' gives 65.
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

bool isNumericValue(const QVariant &value)
{
    if (holdsNumber(value))
        return true;
    return value.typeId() == QMetaType::QString && isNumeric(QStringView(value.toString()));
}

bool holdsDate(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime;
}

QString variantText(const QVariant &value)
{
    if (!value.isValid() || isNull(value))
        return {};
    if (value.typeId() == QMetaType::Bool)
        return booleanText(value.toBool());
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return numberText(value.toDouble());
    if (holdsNumber(value))
        return value.typeId() == QMetaType::ULongLong ? QString::number(value.toULongLong())
                                                       : numberText(value.toLongLong());
    // A QDate has no time, so it always prints the day-first date alone.
    if (value.typeId() == QMetaType::QDate)
        return formatDateTime(wallClock(value.toDate()), u"dd/mm/yyyy");
    if (holdsDate(value)) {
        // A QTime alone is placed on 30/12/1899. At 00:00 it prints just that date; at any other
        // time it prints that date followed by the time.
        const QDateTime dt = value.typeId() == QMetaType::QTime ? wallClock(QDate(1899, 12, 30), value.toTime())
                                                                : value.toDateTime();
        return formatDateTime(dt, dt.time() == QTime(0, 0) ? u"dd/mm/yyyy" : u"dd/mm/yyyy hh:nn:ss");
    }
    return value.toString();
}

QString strictVariantText(const QVariant &value)
{
    if (isNull(value))
        invalidUseOfNull();
    return variantText(value);
}

double variantNumber(const QVariant &value)
{
    const int type = value.typeId();
    if (!value.isValid())
        return 0.0;
    if (type == QMetaType::Nullptr)
        invalidUseOfNull();
    // The usual kinds are read in place, without a conversion call.
    if (type == QMetaType::Double)
        return *static_cast<const double *>(value.constData());
    // These reads go through constData only after the typeId has been checked to match the
    // pointer's type.
    if (type == QMetaType::Int)
        return *static_cast<const int *>(value.constData());
    if (holdsNumber(value))
        return value.toDouble();
    if (type == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (type == QMetaType::QString)
        return toDouble(value.toString());
    // Dates and every other kind end here. typeName puts the stored type in the fault text.
    throw Fault(FaultKind::TypeMismatch, QStringLiteral("A %1 is not a number").arg(QLatin1String(value.typeName())));
}

double leadingNumberOf(const QVariant &value)
{
    return leadingNumber(variantText(value));
}

QVariant nvl(const QVariant &value, const QVariant &fallback)
{
    // isEmptyText already covers Empty, so Null is the only case isNull adds. A 0 or false value
    // is kept, not replaced.
    return isNull(value) || isEmptyText(value) ? fallback : value;
}

} // namespace platform
