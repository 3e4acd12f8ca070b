#pragma once
// Reading the session object a server keeps in a connection's tag, shared by the message
// object and the result set.

#include "platform/socket_connection.h"

#include <QString>
#include <QVariant>

namespace qdg::connectiontag {

// The connection itself; platform::Fault (Object) when there is none.
platform::ISocketConnection &connectionOf(platform::ISocketConnection *child);
const platform::ISocketConnection &connectionOf(const platform::ISocketConnection *child);

// The "SID" member of the object kept in the connection's tag: a QObject property or a map
// entry. platform::Fault (Object) without a connection or without such a member.
QVariant sid(const platform::ISocketConnection *child);
// The same as text; a number is written as number text.
QString sidText(const platform::ISocketConnection *child);

} // namespace qdg::connectiontag
