#pragma once
// Variant helpers shared by the row builder and the tag lookups: Null versus Empty, and the
// default text form of a value.

#include <QString>
#include <QVariant>

namespace kestro {

// A Variant that holds Null (QVariant::fromValue(nullptr)); an invalid QVariant is Empty instead.
bool isNullVariant(const QVariant &value);
QVariant nullVariant();

// Default text of a value: Null and Empty give the empty text, numbers their number text,
// booleans "True"/"False", dates "dd/mm/yyyy hh:mm:ss", everything else its string form.
QString variantText(const QVariant &value);

// The member `name` (letter case ignored) of the object a connection keeps in its tag: a key of
// a QVariantMap/QVariantHash, or a property of a QObject (as spelt, in lower or in upper case). A Fault (Object) when there is none.
QVariant tagMember(const QVariant &tag, const QString &name);

} // namespace kestro
