#include "platform/variants.h"

#include "platform/date_format.h"
#include "platform/numbers.h"

#include <QDateTime>

namespace platform {

bool isNull(const QVariant &value)
{
    return value.typeId() == QMetaType::Nullptr;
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
    if (value.typeId() == QMetaType::QDate)
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)), u"dd/mm/yyyy");
    if (holdsDate(value)) {
        const QDateTime dt = value.typeId() == QMetaType::QTime ? QDateTime(QDate(1899, 12, 30), value.toTime())
                                                                : value.toDateTime();
        return formatDateTime(dt, dt.time() == QTime(0, 0) ? u"dd/mm/yyyy" : u"dd/mm/yyyy hh:nn:ss");
    }
    return value.toString();
}

} // namespace platform
