#pragma once
// Layout lines as earlier versions of the terminal wrote them.

#include <QByteArray>
#include <QString>

namespace testsupport {

// Line 1 of a layout file of the first version: the window's saved state alone, without the
// room it was saved in.
QString firstVersionDockingLine(const QByteArray &state);

} // namespace testsupport
