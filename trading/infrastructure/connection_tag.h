#pragma once
// Reading the object that a connection's owner keeps in the connection's tag.

#include <QString>
#include <QVariant>

namespace kestro {

// The member `name` (letter case ignored) of the object a connection keeps in its tag: a key of
// a QVariantMap/QVariantHash, or a property of a QObject (as spelt, in lower or in upper case).
// A Fault (Object) when there is none.
QVariant tagMember(const QVariant &tag, const QString &name);

} // namespace kestro
