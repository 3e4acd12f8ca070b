/*
 * Turns QVariant values into display text and reads named members out of a connection's tag
 * variant. variantText picks a text form by the stored meta type. tagMember tries a map, then a
 * hash, then a QObject's properties, and raises an Object fault when all three miss.
 */
#include "trading/infrastructure/variant_text.h"

#include "platform/fault.h"
#include "platform/numbers.h"

#include <QDateTime>
#include <QObject>

namespace kestro {

bool isNullVariant(const QVariant &value)
{
    return value.metaType().id() == QMetaType::Nullptr;
}

QVariant nullVariant()
{
    return QVariant::fromValue(nullptr);
}

QString variantText(const QVariant &value)
{
    if (!value.isValid() || isNullVariant(value))
        return {};
    // Signed and small whole types go through toLongLong, while ULong and ULongLong are read as
    // double and print through the floating-point overload. A QDate prints only day, month and
    // year, with no time part.
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return platform::booleanText(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return platform::numberText(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return platform::numberText(value.toDouble());
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    default:
        return value.toString();
    }
}

namespace {

// Scans linearly and compares keys without regard to case; the first hit in iteration order wins.
// QMap iterates in key order, so of the keys ID and id the upper-case one is found first; for a
// QHash the order is unspecified.
template <typename Map>
bool findKey(const Map &map, const QString &name, QVariant &found)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            found = it.value();
            return true;
        }
    }
    return false;
}

} // namespace

QVariant tagMember(const QVariant &tag, const QString &name)
{
    QVariant found;
    const int type = tag.metaType().id();
    // A key that is present is returned even when its stored value is an invalid QVariant; only an
    // absent key moves the search on to the next kind.
    if (type == QMetaType::QVariantMap && findKey(tag.toMap(), name, found))
        return found;
    if (type == QMetaType::QVariantHash && findKey(tag.toHash(), name, found))
        return found;
    // value<QObject *>() gives null for a tag that holds no QObject pointer, which skips this
    // branch. Property names match with case, so a property declared as accNo is found only when
    // name is passed as accNo.
    if (auto *object = tag.value<QObject *>()) {
        for (const QString &spelling : {name, name.toLower(), name.toUpper()}) {
            const QVariant property = object->property(spelling.toLatin1().constData());
            if (property.isValid())
                return property;
        }
    }
    throw platform::Fault(platform::FaultKind::Object,
                          QStringLiteral("The connection's tag has no member %1").arg(name));
}

} // namespace kestro
