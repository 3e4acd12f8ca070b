#pragma once
// The literal markers of the message layout. A request is
//   token string, "s?<", session id, "&h,", ("G)_" parameter)..., "+3!"
// and a response the same without the session id and "&h,".

#include <QString>

namespace kestro::markers {

inline const QString TokenEnd = QStringLiteral("s?<");
inline const QString SidEnd = QStringLiteral("&h,");
inline const QString ParameterStart = QStringLiteral("G)_");
inline const QString MessageEnd = QStringLiteral("+3!");
inline const QString NotSpecified = QStringLiteral("!&NS&!");
inline const QString InvalidParameter = QStringLiteral("%$#InVaLID");
inline const QString CellDelimiter = QStringLiteral("R,@");

} // namespace kestro::markers
