#pragma once
// The two lines of a layout file, each Base64 text: line 1 the docking layout (the main
// window's saved state), line 2 the command interface (ribbon or simple, and the ribbon's
// current tab).

#include <QByteArray>
#include <QMap>
#include <QSize>
#include <QString>

#include <optional>

namespace marvane {

struct InterfaceState
{
    bool simple = false;
    int ribbonTab = 0;

    friend bool operator==(const InterfaceState &, const InterfaceState &) = default;
};

// Where the docked panes were when the layout was saved: the room between the bars and each
// pane's size by its identifier. A layout opened in another room is scaled from these.
struct SavedRoom
{
    QSize room;
    QMap<int, QSize> panes;

    friend bool operator==(const SavedRoom &, const SavedRoom &) = default;
};

struct DockingLayout
{
    QByteArray state;
    std::optional<SavedRoom> saved; // none in a line of the first version
};

// Line 1 carries the window's saved state and the room it was saved in, with a version and a
// SHA-256 digest of both: the window's own restore does not survive every damaged state, so a
// line whose digest does not match is refused before the window sees it. Lines of the first
// version, without the room, are still read.
QString encodeDockingState(const QByteArray &state, const SavedRoom &saved);
std::optional<DockingLayout> decodeDockingState(const QString &line);

QString encodeInterfaceState(const InterfaceState &state);
// nullopt for text that is not Base64 or not a state of a known version.
std::optional<InterfaceState> decodeInterfaceState(const QString &line);

// Base64 text of bytes, and its strict reading (nullopt on anything that is not Base64).
QString base64Line(const QByteArray &bytes);
std::optional<QByteArray> fromBase64Line(const QString &line);

} // namespace marvane
