/*
 * Reads one member, letter case ignored, of what a connection's tag holds: map and hash keys are
 * scanned, a QObject is asked for a property, and no match raises an Object fault.
 */
#include "trading/infrastructure/connection_tag.h"

#include "platform/fault.h"

#include <QObject>

namespace kestro {

namespace {

template <typename Map>
bool findKey(const Map &map, const QString &name, QVariant &found)
{
    // A scan rather than a lookup, because the keys compare case-sensitively; among keys equal but
    // for case, iteration order picks.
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
    if (type == QMetaType::QVariantMap && findKey(tag.toMap(), name, found))
        return found;
    if (type == QMetaType::QVariantHash && findKey(tag.toHash(), name, found))
        return found;
    if (auto *object = tag.value<QObject *>()) {
        for (const QString &spelling : {name, name.toLower(), name.toUpper()}) {
            // Property names match case exactly, so for the name "Sid" only "Sid", "sid" and "SID"
            // are tried, and a property "sId" is never found.
            const QVariant property = object->property(spelling.toLatin1().constData());
            if (property.isValid())
                return property;
        }
    }
    throw platform::Fault(platform::FaultKind::Object,
                          QStringLiteral("The connection's tag has no member %1").arg(name));
}

} // namespace kestro
