#pragma once
// The two lines of a layout file: line 1 the docking layout (the main window's saved state),
// line 2 the command interface (ribbon or simple, and the ribbon's current tab), each as
// Base64 text.

#include <QByteArray>
#include <QString>

#include <optional>

namespace marvane {

struct InterfaceState
{
    bool simple = false;
    int ribbonTab = 0;

    friend bool operator==(const InterfaceState &, const InterfaceState &) = default;
};

QString encodeInterfaceState(const InterfaceState &state);
// nullopt for text that is not Base64 or not a state of a known version.
std::optional<InterfaceState> decodeInterfaceState(const QString &line);

// Base64 text of bytes, and its strict reading (nullopt on anything that is not Base64).
QString base64Line(const QByteArray &bytes);
std::optional<QByteArray> fromBase64Line(const QString &line);

} // namespace marvane
