/*
 * Turns a message's connection pointer into the connection itself or into the session id kept in
 * its tag, raising an Object Fault when either is missing. sid looks the id up in the tag by the
 * tag's type, and sidText builds its text on sid.
 */
#include "general/connection_tag.h"

#include "platform/fault.h"
#include "platform/numbers.h"

#include <QObject>
#include <QVariantMap>

namespace qdg::connectiontag {

namespace {

[[noreturn]] void noConnection()
{
    throw platform::Fault(platform::FaultKind::Object, QStringLiteral("the message has no connection"));
}

} // namespace

platform::ISocketConnection &connectionOf(platform::ISocketConnection *child)
{
    if (!child)
        noConnection();
    return *child;
}

const platform::ISocketConnection &connectionOf(const platform::ISocketConnection *child)
{
    if (!child)
        noConnection();
    return *child;
}

QVariant sid(const platform::ISocketConnection *child)
{
    // The tag is tried as a map, then a hash, then a QObject pointer; a tag of any other type
    // leaves value invalid, which faults below.
    const QVariant tag = connectionOf(child).tag();
    QVariant value;
    if (tag.typeId() == QMetaType::QVariantMap)
        value = tag.toMap().value(QStringLiteral("SID"));
    else if (tag.typeId() == QMetaType::QVariantHash)
        value = tag.toHash().value(QStringLiteral("SID"));
    else if (const QObject *object = tag.value<QObject *>())
        value = object->property("SID");
    if (!value.isValid())
        throw platform::Fault(platform::FaultKind::Object,
                              QStringLiteral("the connection's tag holds no object with a SID"));
    return value;
}

QString sidText(const platform::ISocketConnection *child)
{
    const QVariant value = sid(child);
    // A double goes through numberText rather than QVariant's own conversion; every other type
    // uses toString.
    return value.typeId() == QMetaType::Double ? platform::numberText(value.toDouble()) : value.toString();
}

} // namespace qdg::connectiontag
